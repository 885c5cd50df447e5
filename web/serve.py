"""Serves the built site (build-web/site) over HTTP for playing and testing.

  python3 web/serve.py [--host 127.0.0.1] [--port 8080] [SITE]

Only the site's own folder is served (the standard library's handler refuses paths that leave it),
with the types a browser needs for WebAssembly and the manifest, and no caching, so a new build is
seen at the next reload (the service worker keeps its own offline copy)."""
import argparse
import functools
import http.server
import pathlib
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):  # quiet unless asked: the tests run many requests
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the Snake Ascent web site.")
    parser.add_argument("site", nargs="?", default=str(pathlib.Path(__file__).resolve().parent.parent / "build-web" / "site"))
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1: this machine only)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()
    site = pathlib.Path(args.site)
    if not (site / "index.html").is_file():
        sys.exit(f"serve: {site} holds no index.html: run scripts/build-web first")
    handler = functools.partial(SiteHandler, directory=str(site))
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        server.verbose = args.verbose
        host, port = server.server_address[:2]
        shown = f"[{host}]" if ":" in host else host
        print(f"Snake Ascent at http://{shown}:{port}/  (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
