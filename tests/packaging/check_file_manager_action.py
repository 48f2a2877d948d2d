#!/usr/bin/python3
"""Checks a file-manager action (.desktop of Type=Action, as Caja's
caja-actions and PCManFM-Qt read them) against the keys of its format: every
key known, every profile named in Profiles present, and each profile running
`veritond %f` for one regular file.

    check_file_manager_action.py FILE
"""

import configparser
import re
import sys

ACTION_KEYS = {"Type", "Name", "Tooltip", "Icon", "Description", "SuggestedShortcut", "Enabled",
               "Hidden", "TargetContext", "TargetLocation", "TargetToolbar", "ToolbarLabel",
               "Profiles"}
PROFILE_KEYS = {"Name", "Exec", "Path", "ExecutionMode", "StartupNotify", "StartupWMClass",
                "ExecuteAs", "MimeTypes", "Basenames", "Matchcase", "Schemes", "Folders",
                "SelectionCount", "OnlyShowIn", "NotShowIn", "TryExec", "ShowIfRegistered",
                "ShowIfTrue", "ShowIfRunning", "Capabilities", "Description"}
LOCALISED = re.compile(r"^([A-Za-z0-9-]+)(\[[a-z]{2,3}(_[A-Z]{2})?(@\w+)?\])?$")


def problems(path):
    parser = configparser.RawConfigParser(delimiters=("=",), comment_prefixes=("#",),
                                          interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    if not parser.has_section("Desktop Entry"):
        yield "no [Desktop Entry]"
        return
    entry = parser["Desktop Entry"]
    if entry.get("Type") != "Action":
        yield f"Type is {entry.get('Type')!r}, not Action"
    if "Name" not in entry:
        yield "no Name"
    profiles = [p for p in entry.get("Profiles", "").split(";") if p]
    if not profiles:
        yield "no profile in Profiles"
    groups = {"Desktop Entry": ACTION_KEYS}
    for profile in profiles:
        groups[f"X-Action-Profile {profile}"] = PROFILE_KEYS
    for section in parser.sections():
        if section not in groups:
            yield f"[{section}]: no profile of that name in Profiles"
            continue
        for key in parser[section]:
            match = LOCALISED.match(key)
            if not match or match.group(1) not in groups[section]:
                yield f"[{section}]: unknown key {key}"
    for profile in profiles:
        group = f"X-Action-Profile {profile}"
        if not parser.has_section(group):
            yield f"profile {profile} has no [{group}]"
            continue
        profile_keys = parser[group]
        if profile_keys.get("Exec") != "veritond %f":
            yield f"[{group}]: Exec is {profile_keys.get('Exec')!r}, not 'veritond %f'"
        if profile_keys.get("SelectionCount") != "=1":
            yield f"[{group}]: SelectionCount is {profile_keys.get('SelectionCount')!r}, not =1"
        # Folders are outside all/allfiles; all/all would take them in.
        if profile_keys.get("MimeTypes") != "all/allfiles;":
            yield f"[{group}]: MimeTypes is {profile_keys.get('MimeTypes')!r}"


if __name__ == "__main__":
    found = list(problems(sys.argv[1]))
    for problem in found:
        print(f"{sys.argv[1]}: {problem}")
    sys.exit(1 if found else 0)
