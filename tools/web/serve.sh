#!/usr/bin/env bash
# Serves the browser build (build/web, made by tools/web/build.sh) at / and the demo content tree
# (content/) at /content/ on 127.0.0.1, and prints the address. Any static server that does the
# same will do (docs/web.md).
#
#   bash tools/web/serve.sh [PORT]      # default 8960; 0 picks a free port
set -euo pipefail
cd "$(dirname "$0")/../.."
port=${1:-8960}
if [ ! -e build/web/index.html ]; then
  echo "serve: build/web is not built yet: run 'bash tools/web/build.sh' first" >&2
  exit 1
fi
exec python3 -u - "$port" "$PWD/build/web" "$PWD/content" <<'PY'
import functools, http.server, os, socketserver, sys

port, site, content = int(sys.argv[1]), sys.argv[2], sys.argv[3]

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
                      '.json': 'application/json', '.mp3': 'audio/mpeg'}

    def translate_path(self, path):
        clean = path.split('?', 1)[0].split('#', 1)[0]
        if clean == '/content' or clean.startswith('/content/'):
            rest = clean[len('/content'):]
            return os.path.join(content, *[p for p in rest.split('/') if p and p not in ('.', '..')])
        return os.path.join(site, *[p for p in clean.split('/') if p and p not in ('.', '..')])

    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_message(self, format, *args):
        pass

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

with Server(('127.0.0.1', port), Handler) as httpd:
    print('serving Beatling at http://127.0.0.1:%d/' % httpd.server_address[1], flush=True)
    httpd.serve_forever()
PY
