#!/usr/bin/env python3
# Checks that the catalogues in app/translations hold every text the application's sources hand
# to tr() today, so that a translator sees them all and English has the counted forms of each.
# lupdate gathers the texts afresh into a scratch catalogue, which is compared with each committed
# one. When texts are missing:
#   cmake --build --preset release --target update_translations
#   scripts/english-plural-forms.py
#   scripts/translations-current.py [lupdate]
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, ".."))
lupdate = sys.argv[1] if len(sys.argv) > 1 else "/usr/lib/qt6/bin/lupdate"


def messages(path):
    found = set()
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            found.add((name, message.findtext("source", ""), message.get("numerus") == "yes"))
    return found


with tempfile.TemporaryDirectory() as scratch:
    fresh = os.path.join(scratch, "fresh.ts")
    subprocess.run([lupdate, "-silent", "-recursive", "app", "-extensions", "cpp,h",
                    "-I", "app", "-I", "app/screens", "-I", "engine", "-no-obsolete",
                    "-locations", "none", "-ts", fresh],
                   cwd=root, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wanted = messages(fresh)

failed = False
for catalogue in ("brimvale_en.ts", "brimvale_de.ts"):
    missing = sorted(wanted - messages(os.path.join(root, "app", "translations", catalogue)))
    for context, source, counted in missing:
        failed = True
        print("%s lacks %s%s: %s" % (catalogue, context, " (counted)" if counted else "", source))
if failed:
    sys.exit("The catalogues are behind the sources: run update_translations, then "
             "scripts/english-plural-forms.py.")
print("The catalogues hold all %d texts." % len(wanted))
