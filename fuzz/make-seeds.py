#!/usr/bin/env python3
"""Writes the small seed corpora under fuzz/corpus/<target>/, built after the tests' fixtures."""
import os
import plistlib
import shutil
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
SEP = b"\n====\n"


def seeds(target, items):
    folder = os.path.join(here, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in items.items():
        if isinstance(data, str):
            data = data.encode()
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def joined(*parts):
    return SEP.join(p.encode() if isinstance(p, str) else p for p in parts)


# Property lists.
info = {
    "CFBundleIdentifier": "com.example.Editor",
    "CFBundleName": "Editor",
    "CFBundleShortVersionString": "2.1",
    "LSMinimumSystemVersion": "11.0",
    "CFBundleDocumentTypes": [{"CFBundleTypeExtensions": ["txt", "md"], "LSIsAppleDefaultForType": True}],
}
launch = {
    "Label": "com.example.agent",
    "ProgramArguments": ["/usr/bin/agent", "--daemon"],
    "RunAtLoad": True,
    "StartInterval": 3600,
    "KeepAlive": {"SuccessfulExit": False},
}
import datetime
backup = {
    "Device Name": "Phone",
    "Last Backup Date": datetime.datetime(2024, 3, 1, 12, 0, 0),
    "Data": b"\x00\x01\x02",
    "Ratio": 0.5,
    "Big": -(2**40),
}
seeds("plist_xml", {
    "info.plist": plistlib.dumps(info, fmt=plistlib.FMT_XML),
    "launch.plist": plistlib.dumps(launch, fmt=plistlib.FMT_XML),
    "backup.plist": plistlib.dumps(backup, fmt=plistlib.FMT_XML),
    "truncated.plist": '<?xml version="1.0"?><plist version="1.0"><dict><key>a</key><string>b',
    "nested.plist": '<?xml version="1.0"?><plist version="1.0">' + "<array>" * 8 + "</array>" * 8 + "</plist>",
})
binary_self_loop = b"\xA1\x00" + b"\x08" + bytes(6) + b"\x01\x01" + struct.pack(">QQQ", 1, 0, 10)
seeds("plist_binary", {
    "info": plistlib.dumps(info, fmt=plistlib.FMT_BINARY)[8:],
    "launch": plistlib.dumps(launch, fmt=plistlib.FMT_BINARY)[8:],
    "backup": plistlib.dumps(backup, fmt=plistlib.FMT_BINARY)[8:],
    "nested": plistlib.dumps([[[[[["deep"]]]]]], fmt=plistlib.FMT_BINARY)[8:],
    "self-loop": binary_self_loop,
})

# The removal history.
seeds("history", {
    "two-records.json": '[{"id":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","date":733000000.25,'
    '"title":"Junk","entries":[{"original":"/home/u/.cache/a","trashed":"/home/u/.local/share/Trash/files/a","size":4096},'
    '{"original":"/home/u/\\udcff.bin","size":12}]},'
    '{"id":"0e4b1c2d-3a4f-4b6c-8d7e-9f0a1b2c3d4e","date":-5,"title":"","entries":[]}]',
    "empty.json": "[]",
    "not-array.json": '{"id":"x"}',
})

# Update feeds.
def feed(items):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">\n'
            "<channel>\n<title>App</title>\n" + items + "</channel>\n</rss>\n")
seeds("appcast", {
    "element.xml": feed('<item><title>2.1</title><sparkle:shortVersionString>2.1</sparkle:shortVersionString>'
                        '<enclosure url="https://example.com/a.zip" sparkle:version="210" length="100" type="application/octet-stream"/></item>'),
    "attributes.xml": feed('<item><enclosure sparkle:version="150" sparkle:shortVersionString="1.5"/></item>'
                           '<item><enclosure url="http://exa mple.com/%zz" sparkle:version="1.10"/></item>'),
    "cdata.xml": feed("<item><sparkle:shortVersionString><![CDATA[3.0]]></sparkle:shortVersionString></item>"),
})

# /proc and /sys.
stat1 = "cpu  1000 50 400 9000 100 10 40 0 0 0\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 12345\n"
stat2 = "cpu  1200 100 430 9650 150 20 50 0 0 0\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 12345\n"
seeds("proc_stat", {"two-readings": joined(stat1, stat2, "12345.67 54321.00\n"), "one": stat1})
meminfo = ("MemTotal:       16384000 kB\nMemFree:         1024000 kB\nMemAvailable:    8192000 kB\n"
           "Buffers:          204800 kB\nCached:          4096000 kB\nSwapTotal:       2097148 kB\n")
pressure = "some avg10=12.50 avg60=3.00 avg300=1.00 total=123456\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n"
seeds("proc_meminfo", {
    "available": joined(meminfo, pressure),
    "old-kernel": "MemTotal: 2048 kB\nMemFree: 512 kB\nBuffers: 10 kB\nCached: 100 kB\n",
})
cpuinfo = ("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz\n"
           "flags\t\t: fpu vme de\n\nprocessor\t: 1\nmodel name\t: Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz\n")
seeds("proc_cpuinfo", {
    "laptop": joined(cpuinfo, 'NAME="Debian GNU/Linux"\nVERSION_ID="12"\nID=debian\n',
                     "PRETTY_HOSTNAME='Ada\\'s laptop'\n", "ada-laptop\n", "ThinkPad X1\n"),
    "bare": joined("model name : ARMv8\n", "NAME=Linux\nVERSION_ID=22.04.1\n"),
})
head = ("Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n")
def row(name, rx, tx):
    return f"  {name}: {rx} 10 0 0 0 0 0 0 {tx} 20 0 0 0 0 0 0\n"
seeds("proc_net_dev", {
    "two-readings": joined(head + row("lo", 5000000, 5000000) + row("eth0", 10000, 4000),
                           head + row("lo", 9000000, 9000000) + row("eth0", 30000, 6000)),
})
def attrs(files):
    return joined(*[f"{path}\n{value}\n" for path, value in files])
seeds("power_supply", {
    "energy": attrs([("BAT0/type", "Battery"), ("BAT0/energy_full_design", "57000000"),
                     ("BAT0/energy_full", "51000000"), ("BAT0/energy_now", "25500000"),
                     ("BAT0/temp", "305"), ("BAT0/cycle_count", "312"), ("BAT0/status", "Charging"),
                     ("AC/type", "Mains"), ("AC/online", "1")]),
    "charge": attrs([("hidpp_battery_0/type", "Battery"), ("hidpp_battery_0/scope", "Device"),
                     ("BAT1/type", "Battery"), ("BAT1/charge_full_design", "4000000"),
                     ("BAT1/capacity", "87"), ("BAT1/status", "Not charging"),
                     ("usb/type", "USB_PD"), ("usb/online", "0")]),
})
def process(pid, name, parent, state, start, cgroup):
    stat = (f"{pid} ({name}) {state} {parent} 1 1 0 -1 4194304 100 0 0 0 7 3 0 0 20 0 1 0 {start} "
            "10000000 250 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0\n")
    status = (f"Name:\t{name}\nState:\t{state} (sleeping)\nVmRSS:\t  99999 kB\nRssAnon:\t 1000 kB\n"
              "RssFile:\t   5000 kB\nRssShmem:\t 20 kB\nVmSwap:\t 3 kB\nThreads:\t1\n")
    return [(f"{pid}/stat", stat), (f"{pid}/status", status), (f"{pid}/cgroup", f"0::{cgroup}\n")]
seeds("proc_process", {
    "apps": attrs(process(40, "edit or (1)", 1, "S", 5000,
                          "/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.example.Fuzz-42.scope")
                  + process(41, "child", 40, "Z", 5001, "/user.slice")
                  + [("4/status", "Name:\tkworker/0:1\nState:\tI (idle)\n"), ("77/stat", "77 (broken")]),
    "legacy-cgroup": attrs([("9/stat", "9 (a) R 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 77 0 0\n"),
                            ("9/cgroup", "12:pids:/\n1:name=systemd:/user.slice/app-org.example\\x2dFuzz-3.scope\n")]),
})
seeds("desktop_entry", {
    "entry.desktop": "[Desktop Entry]\nType=Application\nName=Fuzz Editor\nName[de]=Fuzz-Editor\nExec=fuzz %U\n",
    "groups.desktop": joined("# comment\n[Desktop Action new]\nName=New\n\n[Desktop Entry]\n  Name = Spaced\n",
                             "/user.slice/app.slice/app-flatpak-org.example\\x2dX-1234.scope"),
    "autostart.desktop": "[Desktop Entry]\nType=Application\nName=Tracker\nExec=env A=1 \"/usr/bin/my tracker\" %u\n"
                         "X-GNOME-Autostart-enabled=false\nHidden = false\n[Desktop Action x]\nHidden=true\n",
    "unit.service": "[Unit]\nDescription=Sync\n\n[Service]\n; comment\nExecStart=-/usr/bin/sync \\\n  --daemon\n"
                    "Restart=always\n\n[Install]\nWantedBy=default.target\n",
})

# Photos and movies.
def ifd_entry(tag, kind, count, value, endian):
    return struct.pack(endian + "HHI", tag, kind, count) + value
def exif_block(endian, date, subsec, offset):
    # TIFF header, IFD0 with one pointer to the EXIF IFD, which holds the three date fields.
    mark = b"II" if endian == "<" else b"MM"
    header = mark + struct.pack(endian + "HI", 42, 8)
    ifd0 = struct.pack(endian + "H", 1) + ifd_entry(0x8769, 4, 1, struct.pack(endian + "I", 26), endian) + struct.pack(endian + "I", 0)
    fields = [(0x9003, date), (0x9291, subsec), (0x9011, offset)]
    data_at = 26 + 2 + 12 * len(fields) + 4
    entries, blob = b"", b""
    for tag, text in fields:
        raw = text.encode() + b"\0"
        if len(raw) <= 4:
            entries += ifd_entry(tag, 2, len(raw), raw.ljust(4, b"\0"), endian)
        else:
            entries += ifd_entry(tag, 2, len(raw), struct.pack(endian + "I", data_at + len(blob)), endian)
            blob += raw
    exif = struct.pack(endian + "H", len(fields)) + entries + struct.pack(endian + "I", 0)
    return header + ifd0 + exif + blob
def jpeg(block):
    app0 = b"\xFF\xE0" + struct.pack(">H", 16) + b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0"
    app1 = b"\xFF\xE1" + struct.pack(">H", len(block) + 2) + block
    return b"\xFF\xD8" + app0 + app1 + b"\xFF\xDA\0\x02\xFF\xD9"
little = exif_block("<", "2023:07:14 09:30:05", "250", "+02:00")
big = exif_block(">", "2020:02:29 23:59:59", "5", "-11:30")
seeds("exif_capture", {
    "tiff-little": little,
    "tiff-big": big,
    "exif-header": b"Exif\0\0" + big,
    "jpeg": jpeg(b"Exif\0\0" + little),
})
seeds("exif_date", {
    "full": joined("2023:07:14 09:30:05", "250", "+02:00"),
    "local": "2020:02:29 23:59:59",
    "zero": joined("0000:00:00 00:00:00", "", "-00:00"),
})
def box(kind, payload):
    return struct.pack(">I", len(payload) + 8) + kind + payload
def movie(wide, quarter, video=True):
    ver = b"\x01\0\0\0" if wide else b"\0\0\0\0"
    t = (lambda v: struct.pack(">Q", v)) if wide else (lambda v: struct.pack(">I", v))
    one, minus, w = 0x00010000, 0xFFFF0000, 0x40000000
    matrix = b"".join(struct.pack(">I", v) for v in ([0, one, 0, minus, 0, 0, 0, 0, w] if quarter else [one, 0, 0, 0, one, 0, 0, 0, w]))
    created = 2082844800 + 1700000000
    mvhd = box(b"mvhd", ver + t(created) + t(created) + struct.pack(">I", 600) + t(9000) + struct.pack(">I", one)
               + b"\x01\x01" + bytes(10) + matrix + bytes(24) + struct.pack(">I", 2))
    tkhd = box(b"tkhd", ver + t(created) + t(created) + struct.pack(">I", 1) + bytes(4) + t(9000) + bytes(16)
               + matrix + struct.pack(">II", 1920 << 16, 1080 << 16))
    hdlr = box(b"hdlr", bytes(8) + (b"vide" if video else b"soun") + bytes(12) + b"handler\0")
    return box(b"moov", mvhd + box(b"trak", tkhd + box(b"mdia", box(b"mdhd", bytes(24)) + hdlr)))
ftyp = box(b"ftyp", b"qt  " + struct.pack(">I", 0) + b"qt  ")
seeds("movie_header", {
    "mov": ftyp + box(b"free", b"") + movie(False, False),
    "mp4-wide-turned": box(b"ftyp", b"isom" + struct.pack(">I", 512) + b"isomiso2mp41") + movie(True, True),
    "sound-only": ftyp + struct.pack(">I", 1) + b"mdat" + struct.pack(">Q", 16) + movie(False, False, False),
})

# Tool output.
seeds("simctl_list", {
    "listing.json": '{"devices": {"com.apple.CoreSimulator.SimRuntime.iOS-17-0": ['
    '{"udid": "9F2E1C3A-0000-4000-8000-000000000001", "name": "iPhone 15", "isAvailable": true, "dataPath": "/somewhere"},'
    '{"udid": "0A1B2C3D-4E5F-6789-ABCD-EF0123456789", "name": "iPhone 12", "isAvailable": false, "availabilityError": "runtime profile not found"},'
    '{"udid": "all", "name": "all", "isAvailable": false}],'
    '"com.apple.CoreSimulator.SimRuntime.watchOS-10-2": [{"udid": "11111111-2222-3333-4444-555555555555", "name": "Watch", "isAvailable": false, "availabilityError": null}],'
    '"com.apple.CoreSimulator.SimRuntime.tvOS-17-0": []}}',
    "wrong-type.json": '{"devices": {"r": [{"udid": 7, "name": "n"}]}}',
})
seeds("docker_size", {"gb": "2.3GB (45%)", "bytes": "0B", "kb": "512.5kB", "exp": "1e3MB"})
seeds("user_dirs", {
    "user-dirs.dirs": '# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOWNLOAD_DIR="$HOME/Downloads"\n'
    'XDG_DOCUMENTS_DIR="$HOME/Dokumente"\nXDG_MUSIC_DIR="/srv/music"\nXDG_PICTURES_DIR="$HOME/My\\ \\"Pictures\\""\n'
    'XDG_VIDEOS_DIR="$HOME"\nXDG_TEMPLATES_DIR=relative\n',
})
seeds("library_index", {
    "index.json": '{"favorites": ["Trips/beach.jpg", "a.heic"], "hidden": ["private/x.jpg", 3]}',
    "empty.json": "{}",
})

# Package manager and Flatpak output.
seeds("dpkg_owners", {
    "owners": "imgview: /usr/share/applications/org.example.ImageViewer.desktop\n"
    "gone:amd64, other: /usr/share/applications/gone.desktop\n"
    "libfoo1:i386: /usr/share/applications/foo.desktop\n",
    "diversion": "diversion by x from: /usr/share/applications/stray.desktop\n"
    "diversion by x to: /usr/share/applications/stray.desktop.real\n"
    "dpkg-query: no path found matching pattern /usr/share/applications/none.desktop\n",
    "odd-paths": "a: /p: /q\n-bad: /x\n, b: /y\n: /z\nc,d,e: /w\r\n",
})
seeds("apt_plan", {
    "alone": "NOTE: This is only a simulation!\n      apt-get needs root privileges for real execution.\n"
    "Reading package lists...\nRemv imgview [3.2-1]\n",
    "takes-others": "Remv imgview-plugins [3.2-1]\nRemv imgview [3.2-1]\nPurg b [1]\nRemv c:amd64 [1]\n",
    "installs": "Remv imgview [1]\nInst imgview-lite (1 Debian:12 [amd64])\nConf imgview-lite (1 Debian:12 [amd64])\n",
    "architectures": joined("imgview", "Remv imgview:amd64 [1]\nRemv imgview:i386 [1]\n"),
    "not-installed": "Package 'imgview' is not installed, so not removed\n0 upgraded, 0 newly installed, 0 to remove\n",
})
seeds("flatpak_updates", {
    "tabs": joined("org.example.Notes\t2.4.1\norg.example.Paint\t5.0",
                   "org.example.Notes\t2.5.0\t8e1f00aa11bb22cc33dd\norg.example.Unknown\t9\tffff\n"
                   "org.example.Paint\t5.0\t0123456789abcdef\n"),
    "blanks": joined("org.example.Notes\t2.4.1\norg.gnome.Maps\t",
                     "org.example.Notes   2.4.1-beta   abcdef012345678\norg.gnome.Maps         1234567890abcdef\n"),
    "versions": joined("org.example.Notes\tv1.2\norg.example.Paint\t1.2-rc1",
                       "org.example.Notes\t1.2-beta\tc0ffee\norg.example.Paint\t1.2\t\n"),
})
# The update lookup's answer and the photo library's consent file.
seeds("update_lookup", {
    "result.json": '{"resultCount":1,"results":[{"version":"1.5","trackViewUrl":'
    '"https://apps.example.com/app/alpha/id42?mt=12"}]}',
    "null-link.json": '{"resultCount":2,"results":[{"version":"2.0 beta","trackViewUrl":null},{"version":"3"}]}',
    "wrong-type.json": '{"results":[{"version":7}]}',
    "escaped.json": '{"results":[{"version":"v1.0-rc.1","trackViewUrl":"https://x.example/https://y\\u0000"}]}',
})
seeds("photo_grant", {
    "authorized.json": '{\n    "access": "authorized"\n}\n',
    "limited.json": '{"access":"limited"}',
    "denied.json": '{"access":"denied","extra":[1,2,{"a":null}]}',
    "array.json": '["authorized"]',
})

# AppImages: the file name, then the file's first bytes.
elf = b"\x7fELF\x02\x01\x01\x00AI\x02" + bytes(8)
seeds("appimage", {
    "named": b"Obsidian-1.4.16-x86_64.AppImage\n" + elf,
    "tagged": b"Joplin_v2.13.4.appimage\n" + b"\x7fELF\x01\x01\x01\x00AI\x01",
    "unnamed": b"sketchbook\n" + elf,
    "not-elf": b"my-tool-2.0-aarch64.AppImage\n#!/bin/sh\n",
    "bare": b".AppImage",
})

# /proc/<pid>/cgroup.
seeds("cgroup", {
    "unified": "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.example.Fuzz-4242.scope\n",
    "legacy": "12:pids:/\n1:name=systemd:/user.slice/app-org.example\\x2dFuzz-3.scope\n0::/\n",
    "flatpak": "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.example.Fuzz-1234.scope\n",
})

# dpkg's database and Flatpak's deployed files.
seeds("dpkg_status", {
    "status": "Package: imgview\nStatus: install ok installed\nPriority: optional\nInstalled-Size: 2048\n"
    "Maintainer: A <a@example.org>\nArchitecture: amd64\nVersion: 3.2-1\nDescription: viewer\n long text\n .\n more\n\n"
    "Package: gone\nStatus: deinstall ok config-files\nVersion: 1.0\n\n"
    "Package: big\nStatus: install ok installed\nInstalled-Size: 1099511627775\nVersion: 1:2.0~rc1+dfsg-3\n",
    "odd": "Package:spaced\nStatus:  install ok installed\nInstalled-Size: -5\n\n\n"
    "Package: dup\nStatus: install ok installed\nVersion: 1\n\nPackage: dup\nStatus: install ok installed\nVersion: 2\r\n",
})
seeds("dpkg_list", {
    "imgview.list": "/.\n/usr\n/usr/bin\n/usr/bin/imgview\n/usr/share/applications\n"
    "/usr/share/applications/org.example.ImageViewer.desktop\n/usr/share/doc/imgview/copyright\n",
    "no-newline.list": "/usr/share/applications/a.desktop\n\n/usr/share/applications/b.desktop",
})
seeds("flatpak_metadata", {
    "app": joined("[Application]\nname=org.example.Notes\nruntime=org.gnome.Platform/x86_64/45\n"
                  "sdk=org.gnome.Sdk/x86_64/45\ncommand=notes\n\n[Context]\nshared=network;ipc;\n"
                  "sockets=x11;wayland;\n\n[Extension org.example.Notes.Locale]\ndirectory=share/runtime/locale\n",
                  '<?xml version="1.0" encoding="UTF-8"?>\n<component type="desktop-application">\n'
                  "  <id>org.example.Notes</id>\n  <releases>\n"
                  '    <release version="2.4.1" date="2024-01-02"/>\n    <release version="2.4.0" date="2023-12-01"/>\n'
                  "  </releases>\n</component>\n"),
    "quotes": joined("[Application]\nname = org.example.Paint\ncommand=bin/paint\n",
                     "<releases><release date='2024' version='5.0'>x</release></releases>"),
    "no-release": joined("# comment\n[Runtime]\nname=org.gnome.Platform\n",
                         '<release type="stable" unversion="1" version= "7">'),
})

# The administrator helper's arguments and standard input, and its answers.
seeds("admin_helper_call", {
    "remove": b"remove\0Remove 2 system files (1.3 GB)",
    "package": b"remove-package\0Remove imgview\0deb\0imgview:amd64",
    "flatpak": b"remove-package\0Remove Notes\0flatpak\0org.example.Notes",
    "service": b"switch-service\0Switch off Printing service (cups.service)\0off\0cups.service",
    "tasks": b"run-tasks\0Run maintenance\0dns\0purge",
    "refused": b"switch-service\0Switch\0on\0../../etc/passwd",
})
seeds("admin_removal_input", {
    "paths": b"/var/log/syslog.1\0/var/cache/apt/archives/tool_1.0_amd64.deb\0/var/crash/a.crash\0",
    "cut": b"/var/log/syslog.1\0/var/log/sys",
    "odd": b"/var/log/a\nok\tb.1\0\0/var/log/../x\0",
})
seeds("admin_removal_answers", {
    "answers": "ok\t/var/log/syslog.1\nfailed\t/var/log/x.1\tmissing\tNo such file or directory\n"
    "failed\t/home/bob\trefused\tRefused an item outside the system folders: /home/bob\n",
    "escaped": "ok\t/var/crash/a\\nok\\tb\\\\c\\x01\nfailed\t/var/log/y.1\tno kind\nfailed\t/z\tbogus\tr\nok\t/cut",
})
# The kernel's routing tables, PackageKit's replies and the settings portal's values.
route_heading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
zeros = "0" * 32
seeds("proc_net_route", {
    "ipv4": joined(route_heading + "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                   "eth0\t000200C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
                   zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n"),
    "ipv6": joined(route_heading,
                   zeros + " 00 " + zeros + " 00 fd000000000000000000000000000001 "
                   "00000400 00000005 00000000 00000003     eth0\n"),
    "down": route_heading + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n"
    "wlan0\t00000000\t0101A8C0\t0202\t0\t0\t600\t00000000\t0\t0\t0\n",
})
seeds("packagekit_replies", {
    "removal": joined("hello\namd64",
                      "hello;2.10-3;amd64;installed:debian\nhello;2.10-3;i386;installed:debian\n",
                      "hello;2.10-3;amd64;installed:debian\nhello-extras;1.0;all;installed:debian\n",
                      "1 1 0 0\n"),
    "refused": joined("hello\n", "hello;2.10-3;amd64;installed:debian", "",
                      "1 2 1 48\nNot authorized\n"),
    "odd": joined("a;b\n", "a;b;c;d\na;;;\n;;;\na\n", "a;;;\nb\nb;1;x;y\n", "0 0 0 0\n  \n"),
})
seeds("portal_settings", {
    "dark": b"\x08" + struct.pack("<Q", 1) + b"Cantarell 11",
    "light": b"\x10" + struct.pack("<Q", 2) + b"Noto Sans Bold Italic 10",
    "text": b"\x0e" + struct.pack("<Q", 0) + b"1",
    "families": b"\x03" + struct.pack("<Q", 0x3ff0000000000000) + b" Inter Display Semi-Bold, Sans 10.5px",
})
