#!/usr/bin/env python3
"""Rewrites object files that still refer to objects and components by numbered ids.

The old form gave every object and component an integer "id" and wrote references as those
numbers. The current form names objects by their path from the file's roots ("Canvas/Popup/Button")
and components by the object's path and their type ("Canvas/Popup/Button:Button"); a component
whose type appears twice on its object gets a string id instead ("#button2").

Which fields hold references is said with --ref FIELD (repeatable): their whole numbers, alone or
in a list, are rewritten; other numbers stay as they are.

  tools/convert_object_ids.py content/Scenes/Loading.json [more files] --ref _versionText
  tools/convert_object_ids.py --check FILE...   # exit 1 when a file still holds numbered ids
"""

import argparse
import json
import sys


def walk(objects, path, out):
    for obj in objects:
        here = path + [obj.get("name", "SceneObject")]
        out.append((obj, here))
        walk(obj.get("children", []), here, out)


def convert(document, refs):
    entries = []
    walk(document.get("objects", []), [], entries)
    names = {}
    used_ids = set()
    for obj, path in entries:
        for component in obj.get("components", []):
            if isinstance(component.get("id"), str):
                used_ids.add(component["id"])
        if isinstance(obj.get("id"), str):
            used_ids.add(obj["id"])

    def fresh_id(base):
        base = base[:1].lower() + base[1:]
        number = 1
        while f"{base}{number}" in used_ids:
            number += 1
        used_ids.add(f"{base}{number}")
        return f"{base}{number}"

    for obj, path in entries:
        if isinstance(obj.get("id"), int):
            names[obj["id"]] = "/".join(path)
        components = obj.get("components", [])
        for component in components:
            if not isinstance(component.get("id"), int):
                continue
            same = [c for c in components if c.get("type") == component.get("type")]
            if len(same) == 1:
                names[component["id"]] = "/".join(path) + ":" + component["type"]
            else:
                string_id = fresh_id(component["type"])
                names[component["id"]] = "#" + string_id
                component["_new_id"] = string_id

    def rewrite(value):
        if isinstance(value, bool):
            return value
        if isinstance(value, int) and value in names:
            return names[value]
        if isinstance(value, list):
            return [rewrite(item) for item in value]
        return value

    for obj, _ in entries:
        if isinstance(obj.get("id"), int):
            del obj["id"]
        for component in obj.get("components", []):
            fields = component.get("fields", {})
            for field, value in fields.items():
                if field in refs:
                    fields[field] = rewrite(value)
            if isinstance(component.get("id"), int):
                del component["id"]
            if "_new_id" in component:
                component["id"] = component.pop("_new_id")
    return document


def dump(value, indent=""):
    """JSON with two-space indents, lists of plain values on one line."""
    inner = indent + "  "
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{inner}{json.dumps(key)}: {dump(item, inner)}" for key, item in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(value, list):
        if all(not isinstance(item, (dict, list)) for item in value):
            return "[" + ", ".join(json.dumps(item) for item in value) + "]"
        return "[\n" + ",\n".join(inner + dump(item, inner) for item in value) + "\n" + indent + "]"
    return json.dumps(value)


def numbered(document):
    entries = []
    walk(document.get("objects", []), [], entries)
    for obj, _ in entries:
        if isinstance(obj.get("id"), int):
            return True
        if any(isinstance(c.get("id"), int) for c in obj.get("components", [])):
            return True
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="+")
    parser.add_argument("--ref", action="append", default=[], help="a field that holds references")
    parser.add_argument("--check", action="store_true", help="only report files that hold numbered ids")
    args = parser.parse_args()
    stale = False
    for name in args.files:
        with open(name) as file:
            try:
                document = json.load(file)
            except json.JSONDecodeError:
                continue  # not JSON at all: nothing to convert
        if not isinstance(document, dict) or "objects" not in document:
            continue
        if args.check:
            if numbered(document):
                print(f"{name}: numbered ids")
                stale = True
            continue
        with open(name, "w") as file:
            file.write(dump(convert(document, set(args.ref))) + "\n")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
