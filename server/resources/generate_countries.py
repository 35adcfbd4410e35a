#!/usr/bin/env python3
"""Writes countries.txt, one ISO 3166-1 English short country name a line, sorted.

Source: Debian's iso-codes package (/usr/share/iso-codes/json/iso_3166-1.json).
Run again when iso-codes changes and commit the result.
"""
import json
import sys
import unicodedata

source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/iso-codes/json/iso_3166-1.json"
with open(source, encoding="utf-8") as f:
    names = [entry["name"] for entry in json.load(f)["3166-1"]]


def sort_key(name):
    # Alphabetical as a reader expects it: "Åland Islands" next to "Albania".
    plain = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode()
    return (plain.casefold(), name)


with open("countries.txt", "w", encoding="utf-8") as out:
    for name in sorted(names, key=sort_key):
        out.write(name + "\n")
