"""The Nautilus extension without Nautilus or a display: loaded against the
Nautilus-4.0 typelib, as python3-nautilus loads it, and handed file objects
over real files of a scratch folder.

    nautilus_extension_test.py EXTENSION.py
"""

import importlib.util
import os
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Nautilus", "4.0")
from gi.repository import Gio, Nautilus  # noqa: E402

extension = None


class FileInfo:
    """What Nautilus hands an extension for a file: its type as Nautilus
    reads it (links followed), its scheme and location."""

    def __init__(self, uri):
        self.location = Gio.File.new_for_uri(uri)

    def get_uri_scheme(self):
        return self.location.get_uri_scheme()

    def get_location(self):
        return self.location

    def get_file_type(self):
        return self.location.query_file_type(Gio.FileQueryInfoFlags.NONE, None)


class MenuItems(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.addCleanup(self.folder.cleanup)
        self.file = self.path("a b's \"$x\" 100%f.iso")
        with open(self.file, "w") as f:
            f.write("Veritond\n")
        os.mkdir(self.path("folder"))
        os.mkfifo(self.path("pipe"))
        os.symlink(self.file, self.path("link to file"))
        os.symlink(self.path("folder"), self.path("link to folder"))
        os.symlink(self.path("nothing"), self.path("dangling"))
        self.provider = extension.VeritondMenuProvider()

    def path(self, name):
        return os.path.join(self.root, name)

    def items(self, *uris):
        return self.provider.get_file_items([FileInfo(uri) for uri in uris])

    def uri(self, name):
        return Gio.File.new_for_path(self.path(name)).get_uri()

    def test_offered_for_one_regular_file_alone(self):
        cases = [
            ([self.file], True),
            ([self.path("link to file")], True),
            ([self.path("folder")], False),
            ([self.path("link to folder")], False),
            ([self.path("pipe")], False),
            ([self.path("dangling")], False),
            ([self.file, self.path("link to file")], False),
            ([], False),
        ]
        for paths, offered in cases:
            with self.subTest(paths=paths):
                items = self.items(*[Gio.File.new_for_path(p).get_uri() for p in paths])
                self.assertEqual(len(items), 1 if offered else 0)
                if offered:
                    self.assertIsInstance(items[0], Nautilus.MenuItem)
                    self.assertEqual(items[0].props.label, "Verify with Veritond")

    def test_not_offered_where_there_is_no_local_path(self):
        # Nautilus asks for the trash's and other locations' files too.
        for uri in ["trash:///" + os.path.basename(self.file), "recent:///", "x-nautilus-search://0/"]:
            with self.subTest(uri=uri):
                self.assertEqual(self.items(uri), [])

    def test_the_window_argument_of_nautilus_before_43(self):
        self.assertEqual(len(self.provider.get_file_items(None, [FileInfo(self.uri(self.file))])), 1)

    def test_label_in_the_users_language(self):
        cases = [("zh_CN", "用 Veritond 校验"), ("zh_CN.UTF-8", "用 Veritond 校验"),
                 ("de_DE.UTF-8", "Verify with Veritond"), ("C", "Verify with Veritond")]
        saved = os.environ.get("LANGUAGE")
        self.addCleanup(lambda: os.environ.__setitem__("LANGUAGE", saved) if saved is not None
                        else os.environ.pop("LANGUAGE", None))
        for language, label in cases:
            with self.subTest(language=language):
                # GLib reads the variables anew whenever one has changed.
                os.environ["LANGUAGE"] = language
                self.assertEqual(self.items(self.uri(self.file))[0].props.label, label)

    def test_activating_runs_veritond_with_the_files_path(self):
        bin_folder = self.path("bin")
        os.mkdir(bin_folder)
        record = self.path("record")
        with open(os.path.join(bin_folder, "veritond"), "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\0' \"$@\" > '{record}.part' && mv '{record}.part' '{record}'\n")
        os.chmod(os.path.join(bin_folder, "veritond"), 0o755)
        saved = os.environ["PATH"]
        self.addCleanup(os.environ.__setitem__, "PATH", saved)
        os.environ["PATH"] = bin_folder + os.pathsep + saved

        self.items(self.uri(self.file))[0].activate()
        deadline = time.monotonic() + 10
        while not os.path.exists(record) and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(record) as f:
            self.assertEqual(f.read(), self.file + "\0")


if __name__ == "__main__":
    spec = importlib.util.spec_from_file_location("veritond_extension", sys.argv.pop(1))
    extension = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(extension)
    unittest.main()
