#!/usr/bin/env python3
"""Makes src/icons/data/line-icons.json, the built-in line-icon document, from a pinned release of the
ISC-licensed lucide-static npm package.

    npm pack lucide-static@1.62.0 && tar xzf lucide-static-1.62.0.tgz
    tools/icons/make-icon-document.py package > src/icons/data/line-icons.json
    cp package/LICENSE src/icons/data/LICENSE.line-icons

The document is an array of [name, keywords, [[element, {attributes}], ...]] in the order of
icon-names.txt. Keywords are the set's tags joined with blanks, except where our own keywords below
replace them. Nothing here is needed at build time: the document is committed.
"""
import json
import os
import sys

RELEASE = "1.62.0"

OWN_KEYWORDS = {
    "circle-slash": "diameter zero \u00d8 nothing null void",
    "app-window": "application menu bar pane executable",
    "folder": "directory",
    "globe": "world browser language translate",
    "command": "keyboard key mac cmd button",
    "text-quote": "blockquote quotation indent reply response",
    "zap": "flash camera lightning electricity energy power",
}


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    package = sys.argv[1]
    with open(os.path.join(package, "package.json"), encoding="utf-8") as f:
        version = json.load(f)["version"]
    if version != RELEASE:
        print(f"expected release {RELEASE}, found {version}", file=sys.stderr)
        return 1
    with open(os.path.join(package, "icon-nodes.json"), encoding="utf-8") as f:
        nodes = json.load(f)
    with open(os.path.join(package, "tags.json"), encoding="utf-8") as f:
        tags = json.load(f)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "icon-names.txt"), encoding="utf-8") as f:
        names = [line.strip() for line in f if line.strip()]
    document = []
    for name in names:
        if name not in nodes:
            print(f"the release lacks {name}", file=sys.stderr)
            return 1
        words = OWN_KEYWORDS.get(name, " ".join(tags.get(name, [])))
        elements = [[kind, {k: str(v) for k, v in attributes.items()}] for kind, attributes in nodes[name]]
        document.append([name, words, elements])
    sys.stdout.write(json.dumps(document, ensure_ascii=False, separators=(",", ":")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
