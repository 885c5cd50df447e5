// The web build's figures, in Debian's headless Chromium and under node: what a phone downloads,
// how soon the first frame is drawn, the frame rate at 540x960, and the simulation's speed in wasm
// against the desktop program for the same 16 levels. Prints a markdown table; asserts nothing.
//
//   node bench/web/measure.mjs [--runs N]
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, mkdtempSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startServer, launchBrowser, openGame, state, site, desktopProgram, root } from '../../web/tests/harness.js';

const runs = Number(process.argv[process.argv.indexOf('--runs') + 1]) || 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rows = [];
const row = (figure, value, goal, met) => rows.push(`| ${figure} | ${value} | ${goal} | ${met ? 'met' : '**missed**'} |`);

// What a phone downloads: every file of the site as a server sends it, gzipped.
let gzipped = 0;
const sizes = {};
for (const name of readdirSync(site)) {
  const bytes = gzipSync(readFileSync(path.join(site, name)), { level: 9 }).length;
  gzipped += bytes;
  sizes[name] = bytes;
}
const mb = (n) => (n / 1048576).toFixed(2);
row('the whole site, gzipped', `${mb(gzipped)} MB (wasm ${mb(sizes['snake-ascent.wasm'])}, data ${mb(sizes['snake-ascent.data'])}, js ${mb(sizes['snake-ascent.js'])})`, 'at most 1.5 MB', gzipped <= 1.5 * 1048576);

const server = await startServer();
const browser = await launchBrowser();
try {
  // First frame after the page's own start (navigation), loopback, a warm browser cache as a
  // returning player has (the service worker's copy).
  const firstFrames = [];
  const phases = [];
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true });
  for (let i = 0; i <= runs; ++i) {
    const page = await context.newPage();
    await page.goto(server.url);
    const parts = await page.waitForFunction(() => window.snakeTimings && window.snakeTimings.firstFrame && window.snakeTimings,
                                             null, { timeout: 60000 }).then((h) => h.jsonValue());
    const ms = parts.firstFrame;
    if (i > 0) {  // the first load fills the caches
      firstFrames.push(ms);
      phases.push(parts);
    }
    await page.close();
  }
  const phase = (name) => median(phases.map((p) => p[name])).toFixed(0);
  console.error(`first frame: downloaded at ${phase('downloaded')} ms, program ready at ${phase('runtimeReady')} ms, drawn at ${phase('firstFrame')} ms`);
  row(`first frame after page load (median of ${runs}, loopback)`, `${median(firstFrames).toFixed(0)} ms (${Math.min(...firstFrames).toFixed(0)}-${Math.max(...firstFrames).toFixed(0)})`, 'within 300 ms', median(firstFrames) <= 300);

  // The frame rate of the built-in player's play at 540x960: frames drawn over five seconds.
  const page = await openGame(context, server.url, ['--autoplay'], { waitForFrames: 30 });
  const a = await state(page);
  await page.waitForTimeout(5000);
  const b = await state(page);
  const fps = (b.frames - a.frames) / (b.wall_seconds - a.wall_seconds);
  row('frame rate at 540x960, built-in player', `${fps.toFixed(1)} fps`, '60 fps (the browser paces at 60)', fps >= 57);
  await context.close();
} finally {
  await browser.close();
  server.stop();
}

// The simulation alone: the same 16 levels headless, native and in wasm under node, interleaved.
const wasm = path.join(site, '..', 'game', 'snake-ascent.js');
const seconds = (command, args) => {
  const data = mkdtempSync(path.join(tmpdir(), 'snake-bench-'));
  const out = execFileSync(command, [...args, '--headless', '--autoplay', '--levels', '16', '--stats', '--data-dir', data],
                           { encoding: 'utf8', cwd: path.dirname(wasm) });
  return JSON.parse(out).wall_seconds;
};
const native = [];
const web = [];
for (let i = 0; i < runs; ++i) {
  native.push(seconds(desktopProgram, []));
  web.push(seconds('node', ['--no-experimental-fetch', wasm]));
}
const ratio = median(web) / median(native);
row(`16 levels headless, wasm under node against native (median of ${runs})`, `${median(web).toFixed(3)} s against ${median(native).toFixed(3)} s: ${ratio.toFixed(2)}x`, 'at most 1.5x', ratio <= 1.5);

console.log(`Web build, measured ${new Date().toISOString().slice(0, 10)} on ${execFileSync('nproc').toString().trim()} cores (load ${execFileSync('cat', ['/proc/loadavg']).toString().split(' ')[0]}):\n`);
console.log('| figure | value | goal | |');
console.log('|---|---|---|---|');
console.log(rows.join('\n'));
void root;
