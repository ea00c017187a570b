// Paints the page's icons with the game's own icon art (`mergefall --write-icon SIZE FILE`),
// running the browser build under node: the page needs no native build beside it.
//   node paint-icons.js BUILD/mergefall.js OUTDIR SIZE...
'use strict';
const fs = require('fs');
const path = require('path');

async function main() {
  const [js, outDir, ...sizes] = process.argv.slice(2);
  if (!js || !outDir || sizes.length === 0) {
    console.error('usage: paint-icons.js MERGEFALL_JS OUTDIR SIZE...');
    process.exit(2);
  }
  const create = require(path.resolve(js));
  // The wasm is handed over: emscripten's loader would fetch() it, which node cannot
  // do from a file path.
  const wasmBinary = fs.readFileSync(path.resolve(js).replace(/\.js$/, '.wasm'));
  fs.mkdirSync(outDir, { recursive: true });
  for (const size of sizes) {
    const game = await create({ wasmBinary, print: () => {}, printErr: (t) => console.error(t) });
    const file = `/icon-${size}.png`;
    const code = game.callMain(['--write-icon', String(size), file]);
    if (code !== 0) {
      console.error(`paint-icons: the game could not paint a ${size} px icon (exit ${code})`);
      process.exit(1);
    }
    fs.writeFileSync(path.join(outDir, `icon-${size}.png`), game.FS.readFile(file));
  }
}

main().catch((e) => {
  console.error(`paint-icons: ${e.stack || e}`);
  process.exit(1);
});
