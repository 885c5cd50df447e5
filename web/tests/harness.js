// What the browser tests share: the site served on a free loopback port, Debian's Chromium driven by
// playwright-core, a phone-shaped page, the game's state, touches, and pictures as raw pixels.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, writeFileSync, readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const site = process.env.SNAKE_WEB_SITE || path.join(root, 'build-web', 'site');
export const desktopProgram = process.env.SNAKE_DESKTOP_PROGRAM || path.join(root, 'build', 'snake-ascent');

// A phone: an iPhone-sized portrait screen at three device pixels a point, with touch.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// The size the desktop's pictures and figures are compared at.
export const small = { viewport: { width: 270, height: 480 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH: install Debian\'s chromium or set CHROMIUM');
}

export async function startServer() {
  if (!existsSync(path.join(site, 'index.html'))) throw new Error(`${site} holds no site: run scripts/build-web`);
  const server = spawn('python3', [path.join(root, 'web', 'serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const address = output.match(/http:\/\/[^ ]+\//);
      if (address) resolve(address[0]);
    });
    server.on('exit', () => reject(new Error('the site server ended before it listened: ' + output)));
  });
  return { url, stop: () => server.kill() };
}

export async function launchBrowser() {
  // Without these Chromium keeps calling home, and this machine's closed network refuses it.
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run',
           '--disable-sync', '--disable-quic'],
  });
}

// Opens the game with the given command line and waits until it runs.
export async function openGame(context, url, args = [], { waitForFrames = 5 } = {}) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(e.message));
  const query = args.length ? '?args=' + encodeURIComponent(args.join(' ')) : '';
  await page.goto(url + query);
  if (waitForFrames > 0) await waitForState(page, (s) => s.frames >= waitForFrames);
  return page;
}

export const state = (page) => page.evaluate(() => window.snakeState());

export async function waitForState(page, predicate, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const s = await state(page);
    if (s && predicate(s)) return s;
    if (page.problems.length) throw new Error('the page failed: ' + page.problems.join('; '));
    if (Date.now() - start > timeout) throw new Error('timed out; last state: ' + JSON.stringify(s));
    await page.waitForTimeout(50);
  }
}

// Touches as a phone sends them, through the browser's own input pipeline.
export async function touch(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    down: (x, y) => send('touchStart', [{ x, y, id: 1 }]),
    move: (x, y) => send('touchMove', [{ x, y, id: 1 }]),
    up: () => send('touchEnd', []),
    // Every finger on the glass at once, as the browser sends them: [{x, y, id}, ...].
    fingers: (type, points) => send(type, points),
  };
}

// The desktop program's --stats for the same command line, headless.
export function desktopStats(args) {
  const data = mkdtempSync(path.join(tmpdir(), 'snake-desktop-'));
  const out = execFileSync(desktopProgram, ['--headless', '--stats', '--data-dir', data, ...args], { encoding: 'utf8' });
  return JSON.parse(out);
}

// The desktop program, drawing offscreen, for the same command line.
export function desktopRun(args) {
  const data = mkdtempSync(path.join(tmpdir(), 'snake-desktop-'));
  execFileSync(desktopProgram, ['--data-dir', data, ...args], { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
}

// A PNG as raw RGBA bytes (through ImageMagick), for comparing pictures.
export function pixels(file) {
  const size = execFileSync('identify', ['-format', '%w %h', file], { encoding: 'utf8' }).split(' ').map(Number);
  const raw = execFileSync('convert', [file, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 28 });
  return { width: size[0], height: size[1], data: raw };
}

// The share of pixels of which some channel is more than `steps` of 255 apart.
export function differingShare(a, b, steps) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    for (let c = 0; c < 4; ++c) {
      if (Math.abs(a.data[i + c] - b.data[i + c]) > steps) {
        ++differing;
        break;
      }
    }
  }
  return differing / (a.width * a.height);
}

export function scratch(name) {
  return path.join(mkdtempSync(path.join(tmpdir(), 'snake-web-')), name);
}

export { writeFileSync, readFileSync };
