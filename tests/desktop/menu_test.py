"""Right-clicks in a real file manager, under session.sh: the item is offered
for one regular file and runs `veritond FILE` with that file's path; it is
not offered for a folder, two files or a FIFO.

    session.sh BUILD /usr/bin/python3 menu_test.py nemo|dolphin|nautilus [PNG]

With PNG, the screen with the file's menu open is saved there, trimmed to
what shows (script/screenshot makes docs/ pictures so).

The menus are read through AT-SPI; keys go in through xdotool. Every wait is
bounded, and a menu that has not shown its items yet is opened again.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LABEL = "Verify with Veritond"
# What the menu of a selection always holds, once it is filled.
FILLED_BY = "Properties"

# Each file manager's command, which opens a window on the folder named
# after it (Nemo and Nautilus in the process already running), and the
# state that tells an item of the open menu: GTK 4 says no item is showing
# where no window manager runs, and drops the menu once it closes.
FILE_MANAGERS = {
    "nemo": (["nemo"], pyatspi.STATE_SHOWING),
    "dolphin": (["dolphin", "--new-window"], pyatspi.STATE_SHOWING),
    "nautilus": (["nautilus", "--new-window"], pyatspi.STATE_VISIBLE),
}

# Each folder of the scene, what it holds, and whether the item is offered
# for all of it selected. The name has a space, quotes, $ and % in it: each
# must reach the program as it stands.
FILE_NAME = "a b's \"$x\" 100%f.iso"
SCENES = [
    ("vt-file", [FILE_NAME], True),
    ("vt-folder", ["sub/"], False),
    ("vt-two", ["1.iso", "2.iso"], False),
    ("vt-fifo", ["pipe|"], False),
]
# Dolphin offers its service menus for FIFOs as for files, whatever their
# types say (the window then tells it is no regular file).
UNTESTED = {"dolphin": {"vt-fifo"}}


def make_scene(root):
    for folder, names, _ in SCENES:
        os.makedirs(os.path.join(root, folder))
        for name in names:
            path = os.path.join(root, folder, name.rstrip("/|"))
            if name.endswith("/"):
                os.mkdir(path)
            elif name.endswith("|"):
                os.mkfifo(path)
            else:
                with open(path, "w") as f:
                    f.write("Veritond\n")


def wait_for(what, seconds, test):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = test()
        if value:
            return value
        pause(0.2)
    raise AssertionError(f"no {what} after {seconds} s")


def pause(seconds):
    """Waits, handing AT-SPI's events to their listeners meanwhile."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


# Qt leaves its popup menus out of the application's children: they are
# found through the events they send as they show and take the focus.
announced = []


def note_menu(event):
    try:
        role = event.source.getRole()
    except Exception:  # gone already
        return
    if role == pyatspi.ROLE_MENU_ITEM:
        announced.append(event.source.parent)
    elif role in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU):
        announced.append(event.source)


def menu_items(application, shown):
    """The items in state SHOWN of the menu that holds FILLED_BY, or None."""
    def showing(node):
        try:
            return node.getRole() in MENU_ROLES and node.getState().contains(shown)
        except Exception:  # a node gone while the tree was walked
            return False

    # The menus that announced themselves first: the whole tree of a Qt
    # program takes seconds to walk.
    for root in [*announced, application]:
        try:
            items = pyatspi.utils.findAllDescendants(root, showing)
        except Exception:  # a menu gone since it showed
            continue
        if FILLED_BY in [item.name for item in items]:
            return items
    return None


MENU_ROLES = {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM}


def xdotool(*arguments, check=True):
    return subprocess.run(["xdotool", *arguments], check=check, capture_output=True,
                          text=True).stdout


def open_menu(application, shown, window_title):
    """Selects everything in the window titled WINDOW_TITLE and opens the
    menu of the selection; returns its items' names once it is filled."""
    for _ in range(4):
        window = wait_for(f"window {window_title}", 30, lambda: xdotool(
            "search", "--onlyvisible", "--name", f"^{window_title}", check=False).split())[-1]
        # A click on the view's empty part gives it the keyboard: GTK 4 takes
        # no focus from xdotool's without a window manager.
        xdotool("windowfocus", "--sync", window)
        xdotool("mousemove", "--window", window, "600", "400", "click", "1")
        pause(0.5)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        pause(0.3)
        announced.clear()
        xdotool("key", "--clearmodifiers", "Menu")
        pause(0.3)
        xdotool("key", "Down")  # the first item takes the focus, and says so
        try:
            return wait_for("filled menu", 10, lambda: menu_items(application, shown))
        except AssertionError:
            xdotool("key", "Escape")
            pause(0.5)
    raise AssertionError(f"the menu of {window_title} never showed {FILLED_BY!r}")


def dump(node, depth=0):
    try:
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        print("  " * depth + f"{node.getRoleName()} {node.name!r}{' (showing)' if showing else ''}")
        for child in node:
            dump(child, depth + 1)
    except Exception as error:
        print("  " * depth + f"? {error}")


def main():
    name = sys.argv[1]
    command, shown = FILE_MANAGERS[name]
    scratch = os.environ["SCRATCH"]
    record = os.environ["VERITOND_RECORD"]
    root = os.path.join(scratch, "scene")
    make_scene(root)
    # The registry starts before the file manager, which registers with it.
    pyatspi.Registry.getDesktop(0)
    pyatspi.Registry.registerEventListener(note_menu, "object:state-changed:focused",
                                           "object:state-changed:showing")
    log = open(os.path.join(scratch, f"{name}.log"), "w")
    processes = []
    application = None
    try:
        for folder, _, offered in SCENES:
            if folder in UNTESTED.get(name, ()):
                continue
            processes.append(subprocess.Popen(command + [os.path.join(root, folder)],
                                              stdout=log, stderr=log))
            if application is None:
                application = wait_for(f"{name} on AT-SPI", 30, lambda: next(
                    (a for a in pyatspi.Registry.getDesktop(0) if a is not None and name in a.name.lower()), None))
            items = open_menu(application, shown, folder)
            found = [i for i in items if i.name == LABEL]
            print(f"{name}: {folder}: {'offered' if found else 'not offered'}")
            if not offered:
                assert not found, f"{LABEL!r} offered in {folder}"
                xdotool("key", "Escape")
                pause(0.3)
                continue
            assert found, f"{LABEL!r} not offered in {folder}: {[i.name for i in items]}"
            if len(sys.argv) > 2:
                subprocess.run(["import", "-window", "root", sys.argv[2]], check=True)
                subprocess.run(["convert", sys.argv[2], "-trim", "+repage", sys.argv[2]], check=True)
            found[0].queryAction().doAction(0)
            argv = wait_for("record of veritond's arguments", 10,
                            lambda: os.path.exists(record) and open(record).read())
            expected = os.path.join(root, folder, FILE_NAME)
            assert argv == expected + "\0", f"veritond got {argv.split(chr(0))[:-1]!r}, not {expected!r}"
            os.remove(record)
        print(f"{name}: passed")
    except Exception:
        if application is not None:
            dump(application)
        log.flush()
        print(open(log.name).read()[-4000:])
        raise
    finally:
        for process in processes:
            process.kill()
        for process in processes:
            process.wait()
        assert not os.path.exists(record), "veritond started where no item was offered"


if __name__ == "__main__":
    main()
