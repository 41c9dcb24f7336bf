// Serves the built web game on 127.0.0.1 only, gzipped where the browser accepts it, with a
// validator per file version, so that a copy the browser holds (the service worker filling its
// cache right after the page loaded the same files) costs a "not modified" and no body.
//   node scripts/serve_web.js DIR [--port N]   (N = 0 picks a free port)
// Prints "serving http://127.0.0.1:PORT/" once it listens.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.woff2': 'font/woff2', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
// Already compressed: gzip would only cost time.
const kCompressed = new Set(['.woff2', '.png']);

function serve(root, port, onListening) {
  const base = path.resolve(root);
  const gzipped = new Map();  // file → { mtime, body }: compressed once per version
  const gzip = (file, body) => {
    const mtime = fs.statSync(file).mtimeMs;
    const cached = gzipped.get(file);
    if (cached && cached.mtime === mtime) return cached.body;
    const compressed = zlib.gzipSync(body, { level: 9 });
    gzipped.set(file, { mtime, body: compressed });
    return compressed;
  };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(base, decodeURIComponent(url.pathname)));
    // Nothing outside the folder, whatever the address says.
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const extension = path.extname(file);
      const zipped = !kCompressed.has(extension) && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
      const stat = fs.statSync(file);
      const tag = `W/"${stat.size}-${Math.round(stat.mtimeMs)}${zipped ? '-gzip' : ''}"`;
      // Asked again on every use (a new build is picked up at once), answered without the body
      // when the browser's copy is this version.
      const headers = { 'Cache-Control': 'no-cache', ETag: tag };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      headers['Content-Type'] = kTypes[extension] || 'application/octet-stream';
      if (zipped) {
        body = gzip(file, body);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers).end(body);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(server.address().port));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args[portAt + 1]) : 8080;
  const dir = args.find((arg, i) => !arg.startsWith('--') && i !== portAt + 1);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node scripts/serve_web.js DIR [--port N]');
    process.exit(2);
  }
  serve(dir, port, (actual) => console.log(`serving http://127.0.0.1:${actual}/`));
}
