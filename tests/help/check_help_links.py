#!/usr/bin/python3
"""Walks the built help folder: every local link (href or src) of every
page leads to a file that is there, and to an anchor the page holds; the
pages carry no script. Usage: check_help_links.py HELP_FOLDER"""
import html.parser
import os
import sys
import urllib.parse


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.ids, self.scripts = [], set(), 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "script":
            self.scripts += 1
        for name in ("href", "src"):
            if a.get(name):
                self.links.append(a[name])
        for name in ("id", "name"):
            if a.get(name):
                self.ids.add(a[name])


def parse(path):
    p = Links()
    with open(path, encoding="utf-8") as f:
        p.feed(f.read())
    return p


def main():
    folder = sys.argv[1]
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".html"))
    if "index.html" not in pages:
        print("no index.html in", folder)
        return 1
    parsed = {page: parse(os.path.join(folder, page)) for page in pages}
    broken = []
    for page, p in parsed.items():
        if p.scripts:
            broken.append(f"{page}: holds a script")
        for link in p.links:
            if "://" in link or link.startswith("mailto:"):
                broken.append(f"{page}: links outside the help: {link}")
                continue
            target, _, anchor = link.partition("#")
            anchor = urllib.parse.unquote(anchor)
            target = target or page
            if not os.path.isfile(os.path.join(folder, target)):
                broken.append(f"{page}: {link} is not there")
            elif anchor and anchor not in parsed.get(target, Links()).ids:
                broken.append(f"{page}: {link} has no such anchor")
    # Every page can be reached from the index.
    reached, todo = set(), ["index.html"]
    while todo:
        page = todo.pop()
        if page in reached or page not in parsed:
            continue
        reached.add(page)
        todo += [l.partition("#")[0] for l in parsed[page].links if l.endswith(".html") or ".html#" in l]
    for page in pages:
        if page not in reached:
            broken.append(f"{page}: no link from the index leads to it")
    for b in broken:
        print(b)
    print(f"{len(pages)} pages, {sum(len(p.links) for p in parsed.values())} links, {len(broken)} broken")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
