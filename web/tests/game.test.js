// The web build in a real browser: Debian's Chromium, headless, shaped as a phone.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startServer, launchBrowser, openGame, state, waitForState, touch, phone, small,
  desktopStats, desktopRun, pixels, differingShare, scratch, writeFileSync, readFileSync, site,
} from './harness.js';
import { mkdirSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

// Pictures agree when at most this share of pixels has a channel more than this many steps (of
// 255) apart. The desktop's GL and ES pictures, drawn by one rasterizer, are held to 0.1 %; here two
// rasterizers (Mesa's llvmpipe, Chromium's SwiftShader) place antialiased edge samples apart, which
// costs 0.2-0.7 % of the pixels along edges, while one misplaced burst of confetti costs 4 %.
const pictureSteps = 2;
const pictureShare = 0.01;

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// What a run's figures must share with the desktop's for the same play.
const figures = (s) => ({
  frames: s.frames, game_seconds: s.game_seconds, levels_completed: s.levels_completed,
  analytics: s.analytics, authoring_faults: s.authoring_faults,
});

test('the page loads on a phone and draws the start screen', async () => {
  const context = await browser.newContext(phone);
  const page = await openGame(context, server.url, [], { waitForFrames: 10 });
  const s = await state(page);
  assert.match(s.gl, /WebGL 2/);
  assert.deepEqual(s.problems, []);
  // The canvas fills the screen in device pixels, and nothing scrolls.
  const layout = await page.evaluate(() => ({
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    loading: document.getElementById('loading').classList.contains('done'),
  }));
  assert.deepEqual(layout.canvas, [390 * 3, 844 * 3]);
  assert.deepEqual(layout.scroll, [390, 844]);
  assert.ok(layout.loading, 'the loading bar is gone');
  const shot = scratch('start.png');
  writeFileSync(shot, await page.screenshot());
  const picture = pixels(shot);
  const colours = new Set();
  for (let i = 0; i < picture.data.length; i += 4 * 97) colours.add(picture.data.readUInt32LE(i));
  assert.ok(colours.size > 40, `a drawn scene has many colours, this has ${colours.size}`);
  await context.close();
});

test('a touch drag from the press point steers the head', async () => {
  const context = await browser.newContext(phone);
  const page = await openGame(context, server.url, ['--watch', 'Snake/HeadAnchor/Head']);
  const finger = await touch(page);
  await finger.down(195, 600);  // the first tap starts the level
  await finger.up();
  await waitForState(page, (s) => s.analytics.some((e) => e.event === 'level_started'));
  await page.waitForTimeout(500);
  const before = (await state(page)).watch['Snake/HeadAnchor/Head'].position;
  await finger.down(195, 600);
  for (let step = 1; step <= 10; ++step) {
    await finger.move(195 - 8 * step, 600 - 12 * step);  // up and to the left, well past the dead zone
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(600);
  const during = (await state(page)).watch['Snake/HeadAnchor/Head'].position;
  await finger.up();
  assert.ok(during[1] > before[1] + 0.5, `the head climbs: y ${before[1]} -> ${during[1]}`);
  assert.ok(during[0] < before[0] - 0.2, `the head goes left: x ${before[0]} -> ${during[0]}`);
  await context.close();
});

test('sound starts with the first tap, as browsers allow', async () => {
  const context = await browser.newContext(phone);
  const page = await openGame(context, server.url, [], { waitForFrames: 10 });
  // Headless Chromium lets any page play; a phone's browser holds the sound until the page is
  // touched, as this does.
  await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
  assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), 'suspended');
  const finger = await touch(page);
  await finger.down(195, 600);
  await finger.up();
  await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  await context.close();
});

test('the first finger owns the pointer: a second one steers nothing', async () => {
  const context = await browser.newContext(phone);
  const page = await openGame(context, server.url, ['--watch', 'Snake/HeadAnchor/Head']);
  const finger = await touch(page);
  await finger.down(195, 600);
  await finger.up();
  await waitForState(page, (s) => s.analytics.some((e) => e.event === 'level_started'));
  await page.waitForTimeout(800);
  const head = async () => (await state(page)).watch['Snake/HeadAnchor/Head'].position;
  const resting = await head();
  // The first finger holds still at its press point; a second one drags far up and left.
  await finger.fingers('touchStart', [{ x: 195, y: 600, id: 1 }]);
  await finger.fingers('touchStart', [{ x: 195, y: 600, id: 1 }, { x: 300, y: 700, id: 2 }]);
  for (let step = 1; step <= 10; ++step) {
    await finger.fingers('touchMove', [{ x: 195, y: 600, id: 1 }, { x: 300 - 15 * step, y: 700 - 25 * step, id: 2 }]);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(500);
  const held = await head();
  assert.ok(Math.abs(held[0] - resting[0]) < 0.05 && Math.abs(held[1] - resting[1]) < 0.05,
            `the second finger steered: ${resting} -> ${held}`);
  // The first finger's own drag steers.
  for (let step = 1; step <= 10; ++step) {
    await finger.fingers('touchMove', [{ x: 195 - 8 * step, y: 600 - 12 * step, id: 1 }, { x: 150, y: 450, id: 2 }]);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(500);
  const steered = await head();
  await finger.fingers('touchEnd', []);
  assert.ok(steered[1] > held[1] + 0.5, `the first finger steers: y ${held[1]} -> ${steered[1]}`);
  await context.close();
});

test('the built-in player clears three levels with the desktop\'s figures', async () => {
  const context = await browser.newContext(small);
  // A recording run takes the fixed frame time, so its figures do not depend on the browser's pace.
  const page = await openGame(context, server.url, ['--autoplay', '--levels', '3', '--record', '/tmp/run.json']);
  // The third level is complete a few frames before the run ends and the page keeps its last state.
  const web = await waitForState(page, (s) => s.levels_completed >= 3, 240000);
  await page.waitForFunction(() => window.snakeFinalState !== undefined, null, { timeout: 60000 });
  const final = await page.evaluate(() => window.snakeFinalState);
  assert.ok(final, 'the run ended');
  const desktop = desktopStats(['--autoplay', '--levels', '3', '--screen', '270x480']);
  assert.equal(final.levels_completed, 3);
  assert.deepEqual(figures(final), figures(desktop));
  assert.ok(web);
  await context.close();
});

test('progress survives a reload, and a second tab plays without saving', async () => {
  const context = await browser.newContext(small);
  const first = await openGame(context, server.url, ['--autoplay', '--levels', '1']);
  const final = await first.waitForFunction(() => window.snakeFinalState, null, { timeout: 120000 }).then((h) => h.jsonValue());
  assert.equal(final.stored_level, 2);
  await first.evaluate(() => window.snakeSavesSettled());
  await first.reload();
  const again = await waitForState(first, (s) => s.frames >= 5);
  assert.equal(again.stored_level, 2, 'the level reached is read back from IndexedDB');
  const second = await openGame(context, server.url, []);
  const other = await state(second);
  assert.ok(other.problems.some((p) => /in use by another run/.test(p)), JSON.stringify(other.problems));
  assert.match(await second.locator('#notice').textContent(), /another tab/);
  await context.close();
});

test('a hidden page stops game time and a shown one goes on', async () => {
  const context = await browser.newContext(small);
  const page = await openGame(context, server.url, [], { waitForFrames: 10 });
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const hiddenAt = (await state(page)).game_seconds;
  await page.waitForTimeout(1000);
  const stillHidden = (await state(page)).game_seconds;
  assert.ok(stillHidden - hiddenAt < 0.02, `no game time while hidden: ${hiddenAt} -> ${stillHidden}`);
  await setHidden(false);
  await page.waitForTimeout(1000);
  const shown = (await state(page)).game_seconds;
  assert.ok(shown - stillHidden > 0.3, `game time again once shown: ${stillHidden} -> ${shown}`);
  await context.close();
});

test('the game starts offline once the page has been opened', async () => {
  const context = await browser.newContext(small);
  const page = await openGame(context, server.url, [], { waitForFrames: 5 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || true);
  await context.setOffline(true);
  await page.reload();
  const s = await waitForState(page, (x) => x.frames >= 5);
  assert.ok(s.frames >= 5);
  await context.close();
});

test('a browser without WebGL 2 is told so', async () => {
  const context = await browser.newContext(small);
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.locator('#message').waitFor({ state: 'visible' });
  assert.match(await page.locator('#message').textContent(), /WebGL 2/);
  await context.close();
});

test('five frames of the built-in player\'s run match the desktop\'s pictures', async () => {
  const frames = [60, 300, 540, 780, 1020];
  const args = ['--autoplay', '--screen', '270x480', '--at', '60', '--every', '240', '--frames', '1021'];
  const context = await browser.newContext(small);
  const page = await openGame(context, server.url, [...args, '--screenshot', '/tmp/shot.png'], { waitForFrames: 0 });
  await page.waitForFunction(() => window.snakeExitStatus !== undefined, null, { timeout: 240000 });
  assert.equal(await page.evaluate(() => window.snakeExitStatus), 0);
  const desktopFolder = scratch('desktop');
  mkdirSync(desktopFolder);
  desktopRun([...args, '--screenshot', path.join(desktopFolder, 'shot.png')]);
  const shares = [];
  for (const frame of frames) {
    const name = `shot-${String(frame).padStart(6, '0')}.png`;
    const bytes = await page.evaluate((file) => Array.from(window.Module.FS.readFile(file)), '/tmp/' + name);
    const webFile = scratch(name);
    writeFileSync(webFile, Buffer.from(bytes));
    shares.push(differingShare(pixels(webFile), pixels(path.join(desktopFolder, name)), pictureSteps));
    if (process.env.SNAKE_KEEP_PICTURES) { execFileSync('cp', [webFile, path.join(process.env.SNAKE_KEEP_PICTURES, 'web-' + name)]); execFileSync('cp', [path.join(desktopFolder, name), path.join(process.env.SNAKE_KEEP_PICTURES, 'desktop-' + name)]); }
  }
  const said = shares.map((s, i) => `frame ${frames[i]}: ${(s * 100).toFixed(3)} %`).join(', ');
  assert.ok(shares.every((s) => s <= pictureShare), `pixels that differ: ${said}`);
  await context.close();
});

test('the page is installable: a phone can add it to its home screen', async () => {
  const context = await browser.newContext(phone);
  const page = await openGame(context, server.url, [], { waitForFrames: 5 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  // A test's browser context is a private one, which Chromium never installs from: that alone is
  // not the site's doing.
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  const manifest = await (await page.request.get(server.url + 'manifest.webmanifest')).json();
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  await context.close();
});

test('the program in wasm plays the desktop\'s 16 levels to the last bit', () => {
  // Under node, headless: the same frames, game seconds and events, and the same recording.
  const program = path.join(site, '..', 'game', 'snake-ascent.js');
  const recordings = scratch('recordings');
  mkdirSync(recordings);
  const args = ['--headless', '--autoplay', '--levels', '16', '--stats'];
  const web = JSON.parse(execFileSync('node', ['--no-experimental-fetch', program, ...args, '--data-dir', '/tmp/wasm-data',
    '--record', '/host' + path.join(recordings, 'web.json')], { encoding: 'utf8', cwd: path.dirname(program) }));
  const desktop = desktopStats([...args.slice(1), '--record', path.join(recordings, 'desktop.json')]);
  assert.equal(desktop.levels_completed, 16);
  assert.deepEqual(figures(web), figures(desktop));
  assert.equal(web.stored_level, desktop.stored_level);
  assert.ok(readFileSync(path.join(recordings, 'web.json')).equals(readFileSync(path.join(recordings, 'desktop.json'))),
            'the recordings differ');
});
