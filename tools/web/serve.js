// Serves the page's folder on 127.0.0.1, compressed as a web server would (brotli or gzip,
// whichever the browser takes). Only files inside the folder are served.
//   node serve.js DIR [PORT]      (PORT 0: any free one; prints the address)
// Also a module: startServer(dir, port) resolves to { server, url }.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
};

// Compressed bodies, kept while the file stays as it was.
const cache = new Map();

function compressed(file, stat, encoding) {
  const key = `${file}\n${encoding}`;
  const hit = cache.get(key);
  if (hit && hit.mtime === stat.mtimeMs && hit.size === stat.size) return hit.body;
  const raw = fs.readFileSync(file);
  const body = encoding === 'br'
    ? zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } })
    : zlib.gzipSync(raw, { level: 9 });
  cache.set(key, { mtime: stat.mtimeMs, size: stat.size, body });
  return body;
}

function handler(root) {
  const top = fs.realpathSync(root);
  return (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    let file;
    try {
      file = fs.realpathSync(path.join(top, path.normalize(rel)));
    } catch (e) {
      res.writeHead(404).end('not found');
      return;
    }
    if (file !== top && !file.startsWith(top + path.sep)) {
      res.writeHead(404).end('not found');
      return;
    }
    const stat = fs.statSync(file);
    if (!stat.isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    const type = TYPES[path.extname(file)] || 'application/octet-stream';
    const accept = String(req.headers['accept-encoding'] || '');
    const encoding = /\bbr\b/.test(accept) ? 'br' : /\bgzip\b/.test(accept) ? 'gzip' : null;
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding',
                      'X-Content-Type-Options': 'nosniff' };
    let body;
    if (encoding && type !== 'image/png') {
      body = compressed(file, stat, encoding);
      headers['Content-Encoding'] = encoding;
    } else {
      body = fs.readFileSync(file);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  };
}

function startServer(root, port) {
  return new Promise((resolve, reject) => {
    const server = http.createServer(handler(root));
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { startServer };

if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: serve.js PAGE_DIR [PORT]  (PAGE_DIR holds index.html)');
    process.exit(2);
  }
  startServer(dir, port === undefined ? 8080 : Number(port)).then(({ url }) => {
    console.log(`Merge Fall is served at ${url} (Ctrl-C stops)`);
  }, (e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
