<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AppTexts</name>
    <message>
        <source>System package</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <translation>
            <numerusform>%n app</numerusform>
            <numerusform>%n apps</numerusform>
        </translation>
    </message>
    <message>
        <source>Leftovers (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked, updated by the system&apos;s package manager: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked, no update feed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall this app?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected files go to the Trash, from where you can put them back. Running apps are quit first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> for all users, after asking for the administrator password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flatpak uninstalls %1 (%2)%3. This can&apos;t be put back; install it again to have it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The package manager removes the package %1 and nothing else: when other packages would go with it, nothing is removed. This can&apos;t be put back; install the package again to have it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Package</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app and the selected files go to the Trash. Running apps are quit first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppearanceSetting</name>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ApplicationsModel</name>
    <message>
        <source>Uninstaller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leftovers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AppImage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flatpak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System package</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClutterScreen</name>
    <message>
        <source>Large and old files, exact duplicates, and cloud-drive files kept on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large and old files and exact duplicates in your home folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClutterTable</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClutterTexts</name>
    <message>
        <source>Folders: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Finds what takes space on this computer, lets you review it and moves only what you confirm to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the screen as a PNG image in &lt;file&gt; once the window has painted, then quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print &quot;painted rss=&lt;bytes&gt;&quot; once the window has first painted, then quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt&apos;s own options:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--screenshot needs a file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set. Start it from the desktop, or with QT_QPA_PLATFORM=offscreen for a run without a screen.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfirmationTexts</name>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message>
        <source>This moves every copy of %1 to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every copy of %1 is selected, so none is left outside the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplayText</name>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>%n year ago</numerusform>
            <numerusform>%n years ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>%n month ago</numerusform>
            <numerusform>%n months ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>%n week ago</numerusform>
            <numerusform>%n weeks ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>%n minute ago</numerusform>
            <numerusform>%n minutes ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s) ago</source>
        <translation>
            <numerusform>%n second ago</numerusform>
            <numerusform>%n seconds ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>in %n year</numerusform>
            <numerusform>in %n years</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>in %n month</numerusform>
            <numerusform>in %n months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>in %n week</numerusform>
            <numerusform>in %n weeks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>in %n day</numerusform>
            <numerusform>in %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>in %n hour</numerusform>
            <numerusform>in %n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>in %n minute</numerusform>
            <numerusform>in %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n second(s)</source>
        <translation>
            <numerusform>in %n second</numerusform>
            <numerusform>in %n seconds</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DuplicateList</name>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DuplicatesPane</name>
    <message>
        <source>Hidden files, app data, dependency folders and files under %1 are skipped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderChooser</name>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Saved only on this computer, in %1. Nothing is sent anywhere.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the reports folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryTexts</name>
    <message>
        <source>Emptied Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstalled %1 (package %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstalled %1 (Flatpak)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed %1 leftovers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed startup item %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstalled %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JunkItemTable</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Safety</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LargeFilesPane</name>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LastCopyGuard</name>
    <message>
        <source>It holds the last copy of a duplicate file, and removing every copy was not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LaunchItemsPane</name>
    <message>
        <source>Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Broken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LensContent</name>
    <message>
        <source>Move this folder to the Trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move these folders to the Trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move this item to the Trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move these items to the Trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1

Total: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginItem</name>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t change Open at Login: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MaintenancePane</name>
    <message>
        <source>Asks for your password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuBarRunningApps</name>
    <message>
        <source>Quit %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Module</name>
    <message>
        <source>Smart Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Clutter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space Lens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrphanTable</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Safety</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrphansPane</name>
    <message>
        <source>Show %1 in Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another app from this developer is still installed and may use these files.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelTexts</name>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1% · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pressure %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>↓ %1/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>↑ %1/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Health %1% · %2 cycles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of junk found in the last scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhotoEngine</name>
    <message>
        <source>&quot;%1&quot; changed after the scan. Nothing was deleted; scan again first.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhotoResults</name>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhotoTexts</name>
    <message>
        <source>%1 selected · %2. You confirm before anything is deleted; photos go to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhotosModel</name>
    <message>
        <source>Photos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhotosScreen</name>
    <message>
        <source>Analysed on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The best shot of each set is kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted photos go to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReadabilityTexts</name>
    <message numerus="yes">
        <source>%n folder(s) Brimvale can&apos;t read</source>
        <translation>
            <numerusform>%n folder Brimvale can&apos;t read</numerusform>
            <numerusform>%n folders Brimvale can&apos;t read</numerusform>
        </translation>
    </message>
    <message>
        <source>Checking folders…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All folders readable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemovalTexts</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>a file now stands at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer in the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a verb and the amount it applies to</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved %1 to the Trash and deleted %2 for good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved %1 to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted %1 for good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was removed. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The removal stopped unexpectedly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The removal stopped unexpectedly: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty the Trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything in the Trash, on this computer and connected drives, is deleted for good. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 will be deleted for good, on this computer and connected drives. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emptied the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting back %1 of %2…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put back %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was put back: the removal is no longer in the history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t put back %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RuleList</name>
    <message>
        <source>Can&apos;t read its folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunningAppsPane</name>
    <message>
        <source>%1 processes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmartScanFigures</name>
    <message>
        <source>%1 · %2 safe</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n look-alike set(s)</source>
        <translation>
            <numerusform>%n look-alike set</numerusform>
            <numerusform>%n look-alike sets</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s)</source>
        <translation>
            <numerusform>%n duplicate</numerusform>
            <numerusform>%n duplicates</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n large or old file(s)</source>
        <translation>
            <numerusform>%n large or old file</numerusform>
            <numerusform>%n large or old files</numerusform>
        </translation>
    </message>
    <message>
        <source>unused apps · %1 of leftovers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>broken startup items · %1 background items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>used on this disk · see what takes space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let Brimvale read your Pictures folder? · Nothing leaves this computer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmartScanResults</name>
    <message>
        <source>%1 found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpaceLensModel</name>
    <message>
        <source>Space Lens</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpaceLensScreen</name>
    <message>
        <source>Build a map of %1. Click a segment to open it, then move what you don&apos;t need to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdatesPane</name>
    <message>
        <source>Not checked: %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale</name>
    <message>
        <source>Find Downloaded Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::AboutSettings</name>
    <message>
        <source>Application icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything is scanned on this computer. Cleanups go to the Trash and can be put back from History. Usage and crash reports stay on this computer: nothing is sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::AppInspector</name>
    <message>
        <source>Select an app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See its size, the files it created, and uninstall it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files this app created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No app data, settings, cache or state found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the selected data but keep the app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected by the system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::AppModel</name>
    <message>
        <source>Scanning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 finished</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::AppShell</name>
    <message>
        <source>Empty Trash</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::AppTableModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ApplicationsInventory</name>
    <message>
        <source>Looking for leftovers of removed apps</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ApplicationsRemovals</name>
    <message>
        <source>Uninstalled with Flatpak ·</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed package %1 ·</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstalled ·</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App data reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leftovers of removed apps</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ApplicationsScreen</name>
    <message>
        <source>Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove apps completely, clear leftovers of apps you already deleted, and check for updates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leftovers are found by application id and name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packages other software depends on are never removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only AppImages go to the Trash when uninstalled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::CheckAllPair</name>
    <message>
        <source>Check All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::CheckTableModel</name>
    <message>
        <source>Select %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ChildRow</name>
    <message>
        <source>can&apos;t read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Brimvale can&apos;t read this folder, so its size is unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::CleanupModel</name>
    <message>
        <source>Freed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::CleanupResults</name>
    <message>
        <source>Scan Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No junk found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your caches, logs and developer folders are already tidy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 found</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>Clean %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale can&apos;t read some of the folders it looks in, so what they hold is not listed. %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale can&apos;t read some of the folders it looks in, so what they hold is not listed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::CleanupScreen</name>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caches, logs, developer junk, old installers and archives, package downloads and the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only vetted locations are touched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every item has a Safe, Review or Careful label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items go to the Trash and can be put back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan for Junk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for junk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty the Trash items you selected?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items already in the Trash are deleted for good. Everything else goes to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean and Empty Trash</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ClutterActionBar</name>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1 Downloads</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ClutterCloudFiles</name>
    <message>
        <source>Reading iCloud Drive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ClutterModel</name>
    <message>
        <source>Large &amp; Old</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iCloud Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Clutter · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ClutterScreen</name>
    <message>
        <source>My Clutter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ClutterTable</name>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::DuplicateList</name>
    <message>
        <source>Duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::DuplicateListModel</name>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 copies · %2 each</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::DuplicatesPane</name>
    <message>
        <source>Duplicate Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Byte-identical copies in your home folder. The oldest copy of each set is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compared by size, then by content hash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Folders…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparing files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::DuplicatesResults</name>
    <message>
        <source>No duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every file in these folders is unique.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 in extra copies</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n set(s)</source>
        <translation>
            <numerusform>%n set</numerusform>
            <numerusform>%n sets</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimvale::EmptyTrashButton</name>
    <message>
        <source>Empty Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Trash · %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ExclusionSettings</name>
    <message>
        <source>Brimvale never proposes anything inside these folders.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::GeneralSettings</name>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old installers after %lld days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projects untouched for %lld days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include system caches and logs (asks for your password)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Clutter &amp; Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large files over %lld MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old files not opened for %lld days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unused apps not opened for %lld days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Brimvale in the tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep anonymous usage and crash reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look-alike matching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System follows the desktop&apos;s light or dark style.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::HistorySheet</name>
    <message>
        <source>Already put back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>Put Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cleanups yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each cleanup appears here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items moved to the Trash can be put back until you empty it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::HistoryToolButton</name>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup history and Put Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ICloudPane</name>
    <message>
        <source>iCloud Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files in iCloud Drive that are also stored on this computer. Removing the download frees space here; the file stays in iCloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is deleted from iCloud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files download again when you open them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading iCloud Drive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ICloudResults</name>
    <message>
        <source>No large downloaded files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iCloud Drive isn&apos;t keeping large files on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · %2 stored on this computer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ItemPane</name>
    <message>
        <source>Choose a category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a category on the left to see its items.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale can&apos;t read this category&apos;s folder, so what it holds is not listed. Only the folder&apos;s owner can open it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale can&apos;t read this category&apos;s folder, so what it holds is not listed. The folder is yours, but its permissions don&apos;t let Brimvale read it: give yourself read access in the file manager (Properties, Permissions) or with chmod u+rwx.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::JunkItemTable</name>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::JunkItemTableModel</name>
    <message>
        <source>%1
Skipped: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::LargeFilesPane</name>
    <message>
        <source>Large &amp; Old Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden app data folders are skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the limits in Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Large Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for large files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files over %1 MB, or not opened for %2 days, in your home folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::LargeFilesResults</name>
    <message>
        <source>No large or old files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing over your limits in the home folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All kinds</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::LaunchItemsPane</name>
    <message>
        <source>Open Startup Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens your desktop&apos;s own settings for the programs it starts at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not start %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) point to programs that no longer exist. They can be removed safely.</source>
        <translation>
            <numerusform>%n item points to a program that no longer exists. It can be removed safely.</numerusform>
            <numerusform>%n items point to programs that no longer exist. They can be removed safely.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>asks for your password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop&apos;s startup applications settings list the same autostart entries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup items are the desktop&apos;s autostart entries and your user services; system services start with the system.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::LeftoverRows</name>
    <message>
        <source>Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::LensContent</name>
    <message>
        <source>Left and Right move around a ring, Down and Up between the rings, Return opens, Backspace goes up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smaller items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 selected · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::MainWindow</name>
    <message>
        <source>Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::MaintenancePane</name>
    <message>
        <source>Tasks marked with a key share one password prompt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run %1 Tasks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::MenuBarRunningApps</name>
    <message>
        <source>Quit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Using the most memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free Up RAM</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::MenuBarView</name>
    <message>
        <source>Open Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>up %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::MenuCommands</name>
    <message>
        <source>Smart Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup History…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Modules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page did not open: no web browser took the link. You can open %1 in a browser yourself.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::OnboardingSheet</name>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find what takes space on this computer. Nothing is removed until you confirm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads what your user may read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders that belong to root or to other users stay closed and are left out of scans. Brimvale tells you which they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything goes to the Trash first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanups can be put back from History until you empty the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your password only for system files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system asks for it when you remove system caches or run maintenance tasks.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::OrphanTable</name>
    <message>
        <source>Leftovers</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::OrphansPane</name>
    <message>
        <source>Select Review Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files from apps that are no longer installed. Check the names before removing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No leftovers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No app data, settings, cache or state of removed apps was found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PanelGauges</name>
    <message>
        <source>CPU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No battery</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PanelTrashRow</name>
    <message>
        <source>Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PathListSettings</name>
    <message>
        <source>Entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the selected entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PerformanceModel</name>
    <message>
        <source>Maintenance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running Apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed ·</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PerformanceScreen</name>
    <message>
        <source>Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintenance tasks and the items that start with your computer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PhotoGroupRow</name>
    <message>
        <source>Unknown date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>· %1 photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frees %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PhotoResults</name>
    <message>
        <source>Scan Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1 Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 in your library</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln item(s)</source>
        <translation>
            <numerusform>%Ln item</numerusform>
            <numerusform>%Ln items</numerusform>
        </translation>
    </message>
    <message>
        <source>No look-alike sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No duplicate photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No large videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No blurry photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to review here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n set(s)</source>
        <translation>
            <numerusform>%n set</numerusform>
            <numerusform>%n sets</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 marked photos and videos (%2) go to the Trash, from where you can put them back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1 Items?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PhotoSetCell</name>
    <message>
        <source>Best</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Only This</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PhotosModel</name>
    <message>
        <source>Look-alikes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blurry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::PhotosScreen</name>
    <message>
        <source>Show Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find duplicates, look-alike shots, screenshots, blurry photos and large videos in your photo library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow Photo Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan your library for duplicates, look-alikes, screenshots, blurry shots and large videos.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysing your photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No photos on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo library on this computer is empty. Photos you add to your Pictures folder will show up here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale can&apos;t read your photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2. Brimvale reads only what your user may read; the folder&apos;s owner can change that.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo access is off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You chose not to let Brimvale read the photos in %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ProjectFolderSettings</name>
    <message>
        <source>Use Default Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup looks for old projects in your home folder and on other local disks. Add folders to search only those.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleanup looks for old projects only in these folders.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::QuitGuard</name>
    <message>
        <source>Finishing the removal… Brimvale quits once it is recorded.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::Reveal</name>
    <message>
        <source>Could not show “%1” in a folder: no file manager or program that opens folders answered.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::RunningAppsMonitor</name>
    <message>
        <source>The command failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory is already in good shape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed %1 of inactive memory</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::RunningAppsPane</name>
    <message>
        <source>Running applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free Up RAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frees the memory the system can free: its inactive file cache. Asks for your password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quitting apps you don&apos;t need frees memory for good. “Free Up RAM” clears inactive cache; the system refills it as you work.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Quit %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force quit %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved changes in the app will be lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::RunningAppsTable</name>
    <message>
        <source>%1, %2 of memory, %3 CPU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ScanningView</name>
    <message>
        <source>Starting…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SelectionBar</name>
    <message>
        <source>%1 selected · %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SettingsScreen</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclusions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan thresholds, folders to skip, and how Brimvale runs.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::Sidebar</name>
    <message>
        <source>Modules</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SidebarFooter</name>
    <message>
        <source>%1 free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale reads only what your user may read, so what these folders hold is left out of every scan. Their owners can open them.

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SidebarModuleList</name>
    <message>
        <source>Modules</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SkippedSheet</name>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) were skipped</source>
        <translation>
            <numerusform>%n item was skipped</numerusform>
            <numerusform>%n items were skipped</numerusform>
        </translation>
    </message>
    <message>
        <source>These items stayed where they were, for the reason given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped items</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SmartScanResults</name>
    <message>
        <source>Scan Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is removed until you confirm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After safe cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Safe to clean now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs your review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean removes only items marked Safe in Cleanup. They go to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Review Cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SmartScanScreen</name>
    <message>
        <source>Smart Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One scan across cleanup, photos, large files, apps and background items. Review each result, or clean only what is marked Safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caches, logs and developer junk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unused apps and leftovers of removed apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large and old files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Broken startup items and maintenance tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart Scan cleanup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SpaceLensModel</name>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SpaceLensScreen</name>
    <message>
        <source>Space Lens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See what takes space, folder by folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads sizes only, nothing changes until you confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders your user can&apos;t read are marked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t build the map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measuring %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::StepperRow</name>
    <message>
        <source>Decrease %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::SystemLoadSummary</name>
    <message>
        <source>Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 · pressure %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>measuring…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all cores</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::TabPane</name>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::TabResults</name>
    <message>
        <source>Scan Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1. What it holds is left out.</source>
        <translation>
            <numerusform>%1. What it holds is left out.</numerusform>
            <numerusform>%1. What they hold is left out.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimvale::ToastCloseButton</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::ToastView</name>
    <message>
        <source>Put Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: show which items stayed and why</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show which items stayed and why</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::TrayHost</name>
    <message>
        <source>Open Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale · %1 free</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::UninstallerPane</name>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applications</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimvale::UpdatesPane</name>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checks Flatpak apps and apps with an update feed for newer versions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asks the Flatpak remotes and each developer&apos;s update feed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System packages are updated by the system&apos;s package manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No app here has an update source.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No updates found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No newer versions in the Flatpak remotes or the update feeds that answered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
