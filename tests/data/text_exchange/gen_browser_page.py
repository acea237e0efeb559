#!/usr/bin/env python3
"""Saves page.html as a browser engine holds it: WebKitGTK loads the page
in an offscreen window, and document.documentElement.outerHTML is written
to page_webkit.html.

    xvfb-run -a python3 gen_browser_page.py

Needs python3-gi and gir1.2-webkit2-4.1 (or 4.0) and a display.
"""
import os
import sys

import gi

try:
    gi.require_version('WebKit2', '4.1')
except ValueError:
    gi.require_version('WebKit2', '4.0')
gi.require_version('Gtk', '3.0')
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, 'page.html')
TARGET = os.path.join(HERE, 'page_webkit.html')


def main():
    window = Gtk.OffscreenWindow()
    view = WebKit2.WebView()
    window.add(view)
    window.show_all()
    result = {}

    def saved(source, task):
        value = view.run_javascript_finish(task).get_js_value()
        result['html'] = value.to_string()
        Gtk.main_quit()

    def loaded(source, event):
        if event == WebKit2.LoadEvent.FINISHED:
            view.run_javascript('document.documentElement.outerHTML', None, saved)

    def give_up():
        Gtk.main_quit()
        return False

    view.connect('load-changed', loaded)
    view.load_uri(GLib.filename_to_uri(SOURCE, None))
    GLib.timeout_add_seconds(60, give_up)
    Gtk.main()
    if 'html' not in result:
        raise SystemExit('the page did not load')
    with open(TARGET, 'w', encoding='utf-8') as out:
        out.write(result['html'])


if __name__ == '__main__':
    sys.exit(main())
