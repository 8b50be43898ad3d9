#!/usr/bin/env python3
# Writes the English forms of every counted text (tr("%n item(s)", nullptr, n)) into the English
# catalogue, after `cmake --build --preset release --target update_translations` has gathered
# them: "(s)" dropped for one ("1 item"), "s" for the others ("2 items"). A text whose forms
# differ otherwise has them in `special` below.
#   scripts/english-plural-forms.py [app/translations/brimvale_en.ts]
import os
import re
import sys

here = os.path.dirname(os.path.abspath(__file__))
path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "app", "translations",
                                                          "brimvale_en.ts")
special = {
    "%n item(s) were skipped": ("%n item was skipped", "%n items were skipped"),
    "%1. What it holds is left out.": ("%1. What it holds is left out.", "%1. What they hold is left out."),
    "%n item(s) point to programs that no longer exist. They can be removed safely.": (
        "%n item points to a program that no longer exists. It can be removed safely.",
        "%n items point to programs that no longer exist. They can be removed safely."),
}
text = open(path, encoding="utf-8").read()
def fill(match):
    block = match.group(0)
    if 'numerus="yes"' not in block:
        return block
    source = re.search(r"<source>(.*?)</source>", block, re.S).group(1)
    plain = source.replace("&apos;", "'").replace("&quot;", '"').replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">")
    if plain in special:
        one, other = special[plain]
    elif "(s)" in plain:
        one, other = plain.replace("(s)", ""), plain.replace("(s)", "s")
    else:
        sys.exit("no English forms for " + plain)
    esc = lambda s: s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("'", "&apos;")
    translation = ("<translation>\n            <numerusform>%s</numerusform>\n"
                   "            <numerusform>%s</numerusform>\n        </translation>") % (esc(one), esc(other))
    return re.sub(r"<translation.*?</translation>", translation, block, flags=re.S)
text = re.sub(r"<message[^>]*>.*?</message>", fill, text, flags=re.S)
open(path, "w", encoding="utf-8").write(text)
