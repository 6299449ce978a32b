"""A real HTTP content server on loopback: the bundled content tree, served as a content server
serves it (byte ranges included), with a fault put on any of its answers."""

import hashlib
import json
import os
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from tools.check.campaign import common

CONTENT = os.path.join(common.REPO, "content")


def catalog():
    with open(os.path.join(CONTENT, "catalog.json"), encoding="utf-8") as f:
        return json.load(f)


class ContentServer:
    """Serves CONTENT on 127.0.0.1; `fault(server, handler, path)` answers a request itself by returning
    True (else the file is served as it is)."""

    def __init__(self, fault=None, replace=None):
        self.fault = fault
        self.replace = dict(replace or {})  # path -> bytes served instead of the file
        outer = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                path = self.path.split("?")[0].lstrip("/")
                try:
                    if outer.fault and outer.fault(outer, self, path):
                        return
                    outer.serve(self, path)
                except (BrokenPipeError, ConnectionResetError):
                    pass

        self.httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def body(self, path):
        if path in self.replace:
            return self.replace[path]
        full = os.path.normpath(os.path.join(CONTENT, path))
        if not full.startswith(CONTENT + os.sep) or not os.path.isfile(full):
            return None
        with open(full, "rb") as f:
            return f.read()

    def serve(self, handler, path, delay=0.0):
        body = self.body(path)
        if body is None:
            send(handler, 404, b"not here")
            return
        start = 0
        wanted = handler.headers.get("Range", "")
        if wanted.startswith("bytes=") and wanted.endswith("-"):
            try:
                start = int(wanted[6:-1])
            except ValueError:
                start = 0
        if 0 < start < len(body):
            handler.send_response(206)
            handler.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(body) - 1, len(body)))
        else:
            start = 0
            handler.send_response(200)
        handler.send_header("Content-Length", str(len(body) - start))
        handler.end_headers()
        for at in range(start, len(body), 16384):
            handler.wfile.write(body[at:at + 16384])
            if delay:
                time.sleep(delay)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    @staticmethod
    def parts_left(data):
        """The resume parts in the data folder's content store whose file is there, complete."""
        store = os.path.join(data, "content")
        if not os.path.isdir(store):
            return []
        parts = {n for n in os.listdir(store) if n.startswith(".resume-") and n.endswith(".part")}
        stale = []
        for url, checksum in files_of(catalog()):
            part = ".resume-%s.part" % hashlib.sha256(("%s\n%s" % (url, checksum.lower())).encode()).hexdigest()
            if part not in parts:
                continue
            name = hashlib.sha256(url.encode()).hexdigest()
            ext = os.path.splitext(url)[1][1:]
            present = os.path.join(store, name + ("." + ext.lower() if ext else ""))
            if os.path.isfile(present) and hashlib.md5(open(present, "rb").read()).hexdigest() == checksum.lower():
                stale.append(part)
        return stale


def files_of(node):
    """Every (url, checksum) a catalog names."""
    if isinstance(node, dict):
        if isinstance(node.get("url"), str):
            yield node["url"], str(node.get("checksum", ""))
        for value in node.values():
            yield from files_of(value)
    elif isinstance(node, list):
        for value in node:
            yield from files_of(value)


def send(handler, code, body, content_length=None):
    handler.send_response(code)
    handler.send_header("Content-Length", str(len(body) if content_length is None else content_length))
    handler.end_headers()
    handler.wfile.write(body)


def slow_songs(delay):
    """Songs' audio sent in 16 KB pieces with a pause between them (the rest served as it is)."""
    def fault(server, handler, path):
        if not path.endswith("song.mp3"):
            return False
        server.serve(handler, path, delay)
        return True
    return fault
