// Headless Chromium driven over the DevTools protocol: the system's browser (PATH, or
// PUCKMERGE_CHROMIUM), a new empty profile per start, nothing downloaded.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import CDP from 'chrome-remote-interface';

// The command-line flags every start passes (the DevTools port and the profile come on top).
export function chromiumFlags(profile, width, height) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio', `--user-data-dir=${profile}`, `--window-size=${width},${height}`];
  // Chromium refuses to start as root inside its sandbox; players are not root.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  return args;
}

export function findChromium() {
  if (process.env.PUCKMERGE_CHROMIUM) return process.env.PUCKMERGE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('No Chromium found on PATH; set PUCKMERGE_CHROMIUM to its path');
}

async function waitForFile(file, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (fs.existsSync(file)) {
      const text = fs.readFileSync(file, 'utf8');
      if (text.includes('\n')) return text;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('Chromium did not open its DevTools port');
}

export class Browser {
  // `profile`: reuse a profile folder (a second start on the same storage); default a new one.
  static async start({ width = 540, height = 960, profile } = {}) {
    const dir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'puckmerge-chromium-'));
    fs.rmSync(path.join(dir, 'DevToolsActivePort'), { force: true });
    const args = [...chromiumFlags(dir, width, height), '--remote-debugging-port=0', 'about:blank'];
    const child = spawn(findChromium(), args, { stdio: 'ignore' });
    const port = Number((await waitForFile(path.join(dir, 'DevToolsActivePort'), 15000)).split('\n')[0]);
    const targets = await CDP.List({ host: '127.0.0.1', port });
    const page = targets.find((t) => t.type === 'page');
    const client = await CDP({ host: '127.0.0.1', port, target: page });
    const browser = new Browser(child, client, dir, !profile, { width, height });
    await browser._init();
    return browser;
  }

  // Starts a browser, hands it to `use` and closes it whatever `use` did.
  static async with(use, options = {}) {
    const browser = await Browser.start(options);
    try {
      return await use(browser);
    } finally {
      await browser.close();
    }
  }

  constructor(child, client, dir, ownProfile, size) {
    Object.assign(this, { child, client, dir, ownProfile, size });
    this.lines = [];
    this.waiters = [];
  }

  async _init() {
    const { Runtime, Page, Emulation } = this.client;
    Runtime.consoleAPICalled(({ args }) => {
      const text = args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.lines.push(text);
      this.waiters = this.waiters.filter((w) => !w.check());
    });
    Runtime.exceptionThrown(({ exceptionDetails }) => {
      this.lines.push('exception: ' + (exceptionDetails.exception?.description || exceptionDetails.text));
    });
    await Runtime.enable();
    await Page.enable();
    // A phone: touch events reach the page as touch, not as a mouse.
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 1 });
  }

  // Runs `source` in every page this browser opens from now on, before the page's own scripts.
  async beforePages(source) {
    await this.client.Page.addScriptToEvaluateOnNewDocument({ source });
  }

  // Loads `url` and resolves once the page's load event fired.
  async open(url) {
    this.lines = [];
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.navigate({ url });
    await loaded;
  }

  async reload() {
    this.lines = [];
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.reload({ ignoreCache: false });
    await loaded;
  }

  // The first console line matching `pattern` (one already seen counts), within `ms`.
  waitFor(pattern, ms = 20000) {
    return new Promise((resolve, reject) => {
      const check = () => {
        const line = this.lines.find((l) => pattern.test(l));
        if (line === undefined) return false;
        clearTimeout(timer);
        resolve(line);
        return true;
      };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w.check !== check);
        reject(new Error(`no console line matched ${pattern} within ${ms} ms; last lines:\n  ` +
          this.lines.slice(-15).join('\n  ')));
      }, ms);
      if (!check()) this.waiters.push({ check });
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({ expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
    return result.value;
  }

  // One finger from `from` to `to` (CSS pixels) in `steps` moves, a frame apart.
  async touchDrag(from, to, steps = 12) {
    const { Input } = this.client;
    const frame = () => this.evaluate('new Promise((r) => requestAnimationFrame(() => r(0)))');
    await Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [{ x: from.x, y: from.y }] });
    await frame();
    for (let i = 1; i <= steps; ++i) {
      const x = from.x + ((to.x - from.x) * i) / steps, y = from.y + ((to.y - from.y) * i) / steps;
      await Input.dispatchTouchEvent({ type: 'touchMove', touchPoints: [{ x, y }] });
      await frame();
    }
    await Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
    await frame();
  }

  async screenshot(file) {
    const { data } = await this.client.Page.captureScreenshot({ format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  async close({ keepProfile = false } = {}) {
    try { await this.client.Browser.close(); } catch { /* already gone */ }
    await this.client.close().catch(() => {});
    await new Promise((resolve) => {
      if (this.child.exitCode !== null) return resolve();
      const timer = setTimeout(() => { this.child.kill('SIGKILL'); resolve(); }, 5000);
      this.child.once('exit', () => { clearTimeout(timer); resolve(); });
    });
    if (this.ownProfile && !keepProfile) fs.rmSync(this.dir, { recursive: true, force: true });
  }
}
