// Serves the site folder (build-web/site) on 127.0.0.1 only, for `./run.sh --web` and the page's
// tests: node web/serve.js [FOLDER] [PORT]. Any static web server does as well; this one needs
// nothing but node, which the browser build needs anyway.
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// A request names a file of the folder or nothing: no name reaches outside it.
function fileOf(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  return file.startsWith(root + path.sep) ? file : null;
}

function answer(root, request, response) {
  const file = fileOf(root, request.url);
  fs.readFile(file || '', (error, bytes) => {
    if (!file || error) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-cache'});
    response.end(bytes);
  });
}

// Starts the server; resolves to it and its address. Port 0 takes any free port.
function serve(folder, port) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => answer(root, request, response));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({server, address: `http://127.0.0.1:${server.address().port}/`}));
  });
}

module.exports = {serve};

if (require.main === module) {
  const folder = process.argv[2] || path.join(__dirname, '..', 'build-web', 'site');
  const port = Number(process.argv[3] || 8320);
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`merigraf: ${folder}: no site here (scripts/build-web.sh makes it)`);
    process.exit(2);
  }
  // A port another program holds gives way to any free one.
  serve(folder, port)
    .catch(error => (error.code === 'EADDRINUSE' ? serve(folder, 0) : Promise.reject(error)))
    .then(({address}) => console.log(`MERIGRAF in the browser: open ${address}`))
    .catch(error => {
      console.error(`merigraf: cannot serve ${folder}: ${error.message}`);
      process.exit(1);
    });
}
