"""Serves the web page (build/web/dist) on 127.0.0.1 and prints its address.

--port N (0: any free port), --mount /PATH=FOLDER serves a folder under a path as well
(the browser tests serve the scenarios beside the page)."""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    mounts = {}

    def translate_path(self, path):
        clean = path.split("?", 1)[0].split("#", 1)[0]
        for prefix, folder in self.mounts.items():
            if clean == prefix or clean.startswith(prefix + "/"):
                rest = clean[len(prefix):]
                inner = super().translate_path(rest or "/")
                # Map the part under the page's root onto the mounted folder.
                relative = os.path.relpath(inner, self.directory)
                return os.path.join(folder, relative)
        return super().translate_path(path)

    def end_headers(self):
        # Always asks again: a rebuilt page is never mixed with an old one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the address is what matters
        if os.environ.get("QUILLFEN_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--mount", action="append", default=[])
    parser.add_argument("root")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"serve-web: no page in {args.root}; run scripts/build-web.sh first")
    mounts = {}
    for m in args.mount:
        prefix, _, folder = m.partition("=")
        mounts["/" + prefix.strip("/")] = os.path.abspath(folder)
    Handler.mounts = mounts
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), functools.partial(Handler, directory=root))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
