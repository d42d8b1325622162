// The browser build in headless Chromium: first frame, touch play until a merge, progress
// across a reload and a killed browser, and a configuration host that is down, failing or slow.
// Needs build/web/site (scripts/web.sh); PUCKMERGE_WEB_SITE names another one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from './browser.mjs';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.PUCKMERGE_WEB_SITE || path.join(here, '../../build/web/site');
const DATA = '/home/web_user/.local/share/net.puckmerge.game';
const FIRST_FRAME = /First game frame drawn ([\d.]+) s after start/;
const UNLOCKED = /"name":"GameManager.OnLockControl","args":\[false\]/;

let server, origin;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'puckmerge.wasm')), `no browser build in ${site}: run scripts/web.sh`);
  server = await startServer(site);
  origin = `http://127.0.0.1:${server.address().port}`;
});
after(() => server?.close());

const count = (browser, pattern) => browser.lines.filter((l) => pattern.test(l)).length;
const readData = (browser, name) => browser.evaluate(`FS.readFile(${JSON.stringify(DATA + '/' + name)}, {encoding: 'utf8'})`);
// Resolves once the page has no save waiting for IndexedDB.
const synced = (browser) => browser.evaluate(`new Promise((resolve) => { const t = setInterval(() => {
  const s = Module.storage; if (s.persistent && !s.syncing && !s.again) { clearInterval(t); setTimeout(resolve, 50, s.syncs); } }, 20); })`);

async function shoot(browser, i) {
  const before = count(browser, /PucksControl.OnNewControlPuck/);
  // Pull back from above the launcher, a little to either side each time.
  await browser.touchDrag({ x: 270, y: 480 }, { x: 270 + ((i % 5) - 2) * 12, y: 630 });
  const until = Date.now() + 6000;
  while (Date.now() < until && count(browser, /PucksControl.OnNewControlPuck/) <= before) await new Promise((r) => setTimeout(r, 50));
}

// How many distinct colours (4 bits a channel) the canvas shows in rows [top, bottom) of its
// height, and a digest of those rows.
const canvasLook = (browser, top = 0, bottom = 1) => browser.evaluate(`(() => {
  const c = document.getElementById('canvas'), g = document.createElement('canvas');
  g.width = c.width; g.height = c.height; g.getContext('2d').drawImage(c, 0, 0);
  const y0 = Math.floor(c.height * ${top}), y1 = Math.floor(c.height * ${bottom});
  const px = g.getContext('2d').getImageData(0, y0, c.width, y1 - y0).data, seen = new Set();
  let digest = 0;
  for (let i = 0; i < px.length; i += 4) {
    seen.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
    digest = (digest * 31 + px[i] + px[i + 1] * 7 + px[i + 2] * 13) >>> 0;
  }
  return { colours: seen.size, digest, width: c.width, height: c.height }; })()`);

test('the page draws the field, its walls and a puck', async () => {
  await Browser.with(async (browser) => {
    await browser.open(origin + '/?trace=1');
    await browser.waitFor(FIRST_FRAME);
    await browser.waitFor(/PucksControl.OnNewControlPuck/);
    // The floor, the wall grey, a puck's colours and the text: a blank or black canvas has few.
    const { colours } = await canvasLook(browser);
    assert.ok(colours > 40, `the canvas shows ${colours} colours: nothing drawn`);
    assert.equal(await browser.evaluate(`document.getElementById('loading').hidden`), true, 'the loading screen stays');
  });
});

test('the page stops keeping itself busy once the game is shown', async () => {
  await Browser.with(async (browser) => {
    await browser.beforePages(`window.messagesPosted = 0; const post = MessagePort.prototype.postMessage;
      MessagePort.prototype.postMessage = function () { ++window.messagesPosted; return post.apply(this, arguments); };`);
    await browser.open(origin + '/');
    await browser.waitFor(FIRST_FRAME);
    const shown = await browser.evaluate('window.messagesPosted');
    await browser.evaluate('new Promise((r) => setTimeout(r, 500))');
    assert.ok(shown > 0, 'the page never kept itself busy while loading');
    assert.equal(await browser.evaluate('window.messagesPosted'), shown, 'messages still posted after the first frame');
  });
});

test('the canvas follows resizes and rotations', async () => {
  await Browser.with(async (browser) => {
    await browser.open(origin + '/?trace=1');
    await browser.waitFor(/PucksControl.OnNewControlPuck/);
    for (const [width, height, type, angle] of [[900, 600, 'landscapePrimary', 90], [360, 740, 'portraitPrimary', 0]]) {
      await browser.client.Emulation.setDeviceMetricsOverride({ width, height, deviceScaleFactor: 1, mobile: true,
        screenOrientation: { type, angle } });
      await browser.evaluate('new Promise((r) => setTimeout(r, 300))');
      const look = await canvasLook(browser);
      // The game keeps its bars even: the canvas may be a pixel smaller than the page.
      assert.ok(Math.abs(look.width - width) <= 1 && Math.abs(look.height - height) <= 1,
        `canvas ${look.width}x${look.height} in a ${width}x${height} page`);
      assert.ok(look.colours > 40, `nothing drawn at ${width}x${height}`);
    }
  });
});

test('the language comes from navigator.languages', async () => {
  const header = {};
  for (const languages of [['en-US', 'en'], ['fr-FR', 'fr'], ['en-GB']]) {
    await Browser.with(async (browser) => {
      await browser.beforePages(`Object.defineProperty(navigator, 'languages', { get: () => ${JSON.stringify(languages)} });`);
      await browser.open(origin + '/?trace=1');
      await browser.waitFor(/PucksControl.OnNewControlPuck/);
      // The top of the field: the level's title ("level 1", "niveau 1").
      header[languages[0]] = (await canvasLook(browser, 0, 0.08)).digest;
    });
  }
  assert.equal(header['en-GB'], header['en-US'], 'the same language drew differently');
  assert.notEqual(header['fr-FR'], header['en-US'], 'French drew the English title');
});

const MISSING = [
  { what: 'WebAssembly', script: 'delete window.WebAssembly;', says: /needs WebAssembly/, plays: false },
  { what: 'storage', script: "Object.defineProperty(window, 'indexedDB', { get: () => undefined });",
    says: /progress cannot be kept/, plays: true },
];
for (const { what, script, says, plays } of MISSING) {
  test(`a browser without ${what} gets a clear message`, async () => {
    await Browser.with(async (browser) => {
      await browser.beforePages(script);
      await browser.open(origin + '/');
      await browser.waitFor(says, 15000);
      assert.match(await browser.evaluate(`document.getElementById('message').textContent`), says);
      if (plays) await browser.waitFor(FIRST_FRAME);
      else assert.equal(await browser.evaluate(`document.querySelector('script[src="puckmerge.js"]')`), null, 'the game was loaded');
    });
  });
}

test('touch drags play level 1 until two pucks merge', async () => {
  await Browser.with(async (browser) => {
    await browser.open(origin + '/?trace=1');
    await browser.waitFor(UNLOCKED);
    let shots = 0;
    while (count(browser, /"name":"Puck.OnMerge"/) === 0 && shots < 20) await shoot(browser, shots++);
    assert.ok(count(browser, /"name":"Puck.OnMerge"/) > 0, `no merge in ${shots} shots`);
    assert.equal(count(browser, /^exception:/), 0, browser.lines.filter((l) => l.startsWith('exception:')).join('\n'));
  });
});

test('progress is kept across a reload and a killed browser', async () => {
  const browser = await Browser.start();
  const profile = browser.dir;
  try {
    await browser.open(origin + '/?trace=1');
    await browser.waitFor(UNLOCKED);
    assert.ok(count(browser, /"args":\["first_open"/) > 0, 'a new profile is a first start');
    await shoot(browser, 0);
    await synced(browser);
    const settings = JSON.parse(await readData(browser, 'VelmoraSettings.json'));
    const events = (await readData(browser, 'kit_events.jsonl')).split('\n').length;

    await browser.reload();
    await browser.waitFor(UNLOCKED);
    assert.equal(count(browser, /"args":\["first_open"/), 0, 'the second start is not a first start');
    assert.equal(JSON.parse(await readData(browser, 'VelmoraSettings.json')).deviceId, settings.deviceId);
    assert.ok((await readData(browser, 'kit_events.jsonl')).split('\n').length > events, 'the kit record lost lines');
    await shoot(browser, 1);
    await synced(browser);
  } finally {
    // The tab closes as a player's would, with no chance to save anything more.
    browser.child.kill('SIGKILL');
    await browser.close({ keepProfile: true });
  }
  const again = await Browser.start({ profile });
  try {
    await again.open(origin + '/?trace=1');
    await again.waitFor(UNLOCKED);
    for (const name of ['VelmoraSettings.json', 'prefs.json']) JSON.parse(await readData(again, name));
    assert.equal(count(again, /"args":\["first_open"/), 0);
    const left = await again.evaluate(`FS.readdir(${JSON.stringify(DATA)}).filter((n) => /\\.tmp\\d*$/.test(n))`);
    assert.deepEqual(left, [], 'half-written files were kept');
  } finally {
    await again.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

// A configuration host on loopback: down (nothing listens), failing (500), slow (answers after
// the game's 5 s time-out), or good (the bundled document, with the CORS headers a page needs).
async function configHost(mode) {
  const bundled = fs.readdirSync(path.join(here, '../../assets/kit'))[0];
  const document = fs.readFileSync(path.join(here, '../../assets/kit', bundled));
  const host = http.createServer((req, res) => {
    const cors = { 'Access-Control-Allow-Origin': origin, 'Access-Control-Allow-Headers': 'Authorization' };
    if (req.method === 'OPTIONS') return res.writeHead(204, cors).end();
    if (mode === 500) return res.writeHead(500, cors).end('broken\n');
    if (mode === 'slow') return setTimeout(() => res.writeHead(200, cors).end(document), 8000).unref();
    res.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end(document);
  });
  await new Promise((r) => host.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${host.address().port}`;
  if (mode === 'down') await new Promise((r) => host.close(r));
  return { url, close: () => host.close(), document };
}

const HOSTS = [
  { mode: 'good', says: /PublisherKit initialized/, cached: true },
  { mode: 'down', says: /\[error\] Error: no answer/ },
  { mode: 500, says: /configuration host answered HTTP 500; the local configuration stays/ },
  { mode: 'slow', says: /\[error\] Error: no answer/ },
];
for (const { mode, says, cached } of HOSTS) {
  test(`the game starts with a configuration host that is ${mode}`, async () => {
    const host = await configHost(mode);
    const browser = await Browser.start();
    try {
      await browser.open(`${origin}/?config=${encodeURIComponent(host.url)}`);
      const line = await browser.waitFor(FIRST_FRAME, 20000);
      await browser.waitFor(says, 15000);
      const stored = await browser.evaluate(`FS.readdir(${JSON.stringify(DATA)}).some((n) => n.startsWith('GameConfig_'))`);
      assert.equal(stored, !!cached, cached ? 'the answer was not cached' : 'a failed answer was cached');
      assert.ok(Number(FIRST_FRAME.exec(line)[1]) < 15);
    } finally {
      await browser.close();
      host.close();
    }
  });
}
