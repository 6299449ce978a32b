// The browser build in a real browser: Debian's chromium driven by playwright-core, against
// tools/web/serve.sh. Run by tools/web/test.sh, which builds everything and sets
//   BEATLING_WEB_URL       the served page (http://127.0.0.1:PORT/)
//   BEATLING_PLAYWRIGHT    the folder playwright-core is installed in
//   BEATLING_LAUNCHER      the desktop launcher, for the pixel comparison
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(path.join(process.env.BEATLING_PLAYWRIGHT, 'package.json'));
const { chromium } = require('playwright-core');
const base = process.env.BEATLING_WEB_URL;
const launcher = process.env.BEATLING_LAUNCHER;

function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH');
}

// A browser with a fresh profile of its own; `close` ends it and removes the profile.
async function freshBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'beatling-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(), headless: true, args, viewport: { width: 960, height: 640 },
  });
  browser.closeAndForget = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The tests below share one profile, in order: the first play's progress and downloads are what
// the later ones find.
let context;
before(async () => { context = await freshBrowser(); });
after(async () => { await context?.closeAndForget(); });

// Opens the page with the given parameters (null: the page already open) and waits until its run
// has ended.
async function run(page, query, timeoutMs = 240000) {
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  if (query !== null) await page.goto(base + query);
  try {
    await page.waitForFunction(() => window.beatling && window.beatling.ended, null, { timeout: timeoutMs, polling: 250 });
  } catch (error) {
    throw new Error('the run did not end: ' + error.message + '\n' + logs.slice(-30).join('\n'));
  }
  const state = await page.evaluate(() => ({
    exitCode: beatling.exitCode, endReason: beatling.endReason, summary: beatling.summary, frame: beatling.frame,
    screenshots: beatling.screenshots, error: beatling.error, firstFrameMs: beatling.firstFrameMs,
  }));
  state.logs = logs;
  return state;
}

// The mean difference (levels of 255) and the share of pixels within 16 levels on every channel,
// of two PNG data URLs of the same size, compared in the page.
async function comparePictures(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const load = (src) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = src;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { sizes: [ia.width, ia.height, ib.width, ib.height] };
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let sum = 0, within = 0;
    const n = pa.length / 4;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst <= 16) ++within;
    }
    return { mean: sum / (n * 3), within: within / n, width: ia.width, height: ia.height };
  }, [a, b]);
}

// BEATLING_WEB_PICTURES=DIR keeps each compared pair, the browser's and the desktop's, as PNG
// files for a person to look at side by side.
function keepPictures(name, ...urls) {
  const dir = process.env.BEATLING_WEB_PICTURES;
  if (!dir) return;
  fs.mkdirSync(dir, { recursive: true });
  urls.forEach((url, i) => fs.writeFileSync(path.join(dir, `${name.replace(/[^a-z0-9]+/gi, '-')}-${i ? 'desktop' : 'browser'}.png`),
    Buffer.from(url.replace(/^data:image\/png;base64,/, ''), 'base64')));
}

test('the bot plays a song to its result, every note perfect', async () => {
  const page = await context.newPage();
  const r = await run(page, '?play=twinkle&level=easy&speed=1&autoplay&until-result&fixed-step&seed=3');
  assert.equal(r.error, null, r.logs.join('\n'));
  assert.equal(r.exitCode, 0, r.endReason + '\n' + r.logs.slice(-20).join('\n'));
  assert.ok(r.summary, 'no summary');
  assert.equal(r.summary.song, 'twinkle');
  assert.ok(r.summary.perfect > 0, JSON.stringify(r.summary));
  assert.equal(r.summary.good, 0);
  assert.equal(r.summary.miss, 0);
  assert.ok(r.summary.stars >= 1, JSON.stringify(r.summary));
  // Every write of the play has reached IndexedDB before the page goes.
  await page.waitForFunction(() => !Module.beatlingHost.isSyncing(), null, { timeout: 30000 });
  console.log('# play: ' + r.summary.perfect + ' perfect, score ' + r.summary.score + ', ' + r.frame + ' frames, first frame ' +
    Math.round(r.firstFrameMs) + ' ms after navigation');
  await page.close();
});

test('real touches on a lane button at the notes\' times are judged, and notes left alone are missed', async () => {
  const chart = JSON.parse(fs.readFileSync(new URL('../../content/songs/twinkle/twinkle_easy.json', import.meta.url)));
  const notes = chart.note_info.notes;
  const touched = notes.slice(0, 4);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  // In real time, as a child plays: the play clock follows the song's audio.
  await page.goto(base + '?play=twinkle&level=easy&speed=1&seed=3&until-result');
  const box = await page.locator('#canvas').boundingBox();
  // The lane buttons' middles in design points (origin bottom left), as a finger finds them.
  const lane = (d) => ({ x: box.x + ((d === 1 ? 95 : 865) / 960) * box.width, y: box.y + (1 - 260 / 640) * box.height });
  for (const [i, note] of touched.entries()) {
    await page.waitForFunction((t) => window.beatling && beatling.playTime >= t, note.s - 0.02, { polling: 'raf', timeout: 60000 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...lane(note.d), id: i + 1 }] });
    await page.waitForFunction((t) => beatling.playTime >= t, note.s + 0.08, { polling: 'raf' });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  await page.waitForFunction(() => beatling.ended, null, { timeout: 240000, polling: 500 });
  const summary = await page.evaluate(() => beatling.summary);
  assert.ok(summary, 'no summary');
  // Every judgement the play made (a held note takes two, a drum section none) but the touched
  // notes' is a miss.
  assert.equal(summary.perfect + summary.good, touched.length, JSON.stringify(summary));
  assert.equal(summary.miss, summary.notes - touched.length, JSON.stringify(summary));
  // The frame times of this drawn play (a figure for the notes, not a check: nothing here is timed).
  const times = await page.evaluate(() => beatling.frameTimes.slice(-1200));
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))].toFixed(1);
  console.log('# touches: ' + summary.perfect + ' perfect, ' + summary.good + ' good of ' + touched.length +
    ' touched; frame interval over the last ' + gaps.length + ' frames: median ' + at(0.5) + ' ms, 95th percentile ' +
    at(0.95) + ' ms, max ' + at(0.9999) + ' ms');
  await page.close();
});

test('progress survives a reload', async () => {
  const page = await context.newPage();
  // The play of the test before stored its high score; a reload reads the same store back.
  await page.goto(base + '?frames=1');
  await page.waitForFunction(() => window.beatling && window.beatling.ended, null, { timeout: 60000 });
  const before = await page.evaluate(() => beatling.dumpProgress());
  assert.ok(Object.keys(before).some((k) => k.startsWith('highscore')), JSON.stringify(before));
  await page.reload();
  await page.waitForFunction(() => window.beatling && window.beatling.ended, null, { timeout: 60000 });
  const afterReload = await page.evaluate(() => beatling.dumpProgress());
  assert.deepEqual(afterReload, before);
  await page.close();
});

test('a broken or missing catalog keeps the last good content, and the song still plays', async () => {
  // The plays before left a patched store: its catalog is the last good one.
  for (const [name, answer] of [
    ['broken', { status: 200, contentType: 'application/json', body: '{"item_list": [' }],
    ['of the wrong shape', { status: 200, contentType: 'application/json', body: '{"item_list": []}' }],
    ['missing', { status: 404, body: 'gone' }],
  ]) {
    const page = await context.newPage();
    await page.route(/\/catalog\.json$/, (route) => route.fulfill(answer));
    const before = await (async () => {
      await page.goto(base + '?frames=1');
      await page.waitForFunction(() => window.beatling && window.beatling.ended, null, { timeout: 60000 });
      return page.evaluate(() => Module.FS.readFile('/data/content/catalog.json', { encoding: 'utf8' }));
    })();
    const r = await run(page, '?play=twinkle&fixed-step&seed=3&frames=400');
    assert.equal(r.exitCode, 0, name + ': ' + r.endReason + '\n' + r.logs.slice(-10).join('\n'));
    assert.ok(r.logs.some((l) => l.includes('cannot get the catalog, using the last good copy')), name);
    const kept = await page.evaluate(() => Module.FS.readFile('/data/content/catalog.json', { encoding: 'utf8' }));
    assert.equal(kept, before, name + ': the last good catalog was replaced');
    assert.ok(JSON.parse(kept).item_list.some((item) => item.id === 'twinkle'));
    await page.close();
  }
});

test('a failed download keeps the file that was there', async () => {
  // A catalog that says the song changed, and a server that fails to send the new one.
  const catalog = JSON.parse(fs.readFileSync(new URL('../../content/catalog.json', import.meta.url)));
  const song = catalog.item_list.find((item) => item.id === 'twinkle');
  const songUrl = song.levels?.[0]?.song_file?.url || song.song_file?.url;
  assert.ok(songUrl, 'the catalog names no song file for twinkle');
  const changed = JSON.stringify(catalog, (key, value) =>
    (value && value.url === songUrl ? { ...value, checksum: '0123456789abcdef0123456789abcdef' } : value));
  const page = await context.newPage();
  await page.route(/\/catalog\.json$/, (route) => route.fulfill({ status: 200, contentType: 'application/json', body: changed }));
  await page.route((url) => url.pathname.endsWith('/' + songUrl), (route) => route.fulfill({ status: 500, body: 'down' }));
  await page.goto(base + '?frames=1');
  await page.waitForFunction(() => window.beatling && window.beatling.ended, null, { timeout: 60000 });
  const before = await page.evaluate((url) => Module.beatlingHost.md5(Module.FS.readFile(
    Module.beatlingHost.call('org/beatling/host/NuGameContentProxy', 'getFilePathFromUrl', [url]))), songUrl);
  const r = await run(page, '?play=twinkle&fixed-step&seed=3&frames=400');
  assert.equal(r.exitCode, 9, 'the play should not start without its song: ' + r.endReason);
  const after = await page.evaluate((url) => Module.beatlingHost.md5(Module.FS.readFile(
    Module.beatlingHost.call('org/beatling/host/NuGameContentProxy', 'getFilePathFromUrl', [url]))), songUrl);
  assert.equal(after, before, 'the stored song changed');
  await page.close();
});

// Fixed-step frames of the page against the desktop launcher's of the same frames, with the same
// seed and input: a first run's title and tutorial (after the intro movie, whose end both count
// in frames), home after the tutorial is left with the back key, and a play.
const frameCases = [
  { name: 'the title of a first run', frame: 400, options: [] },
  { name: 'the tutorial of a first run', frame: 900, options: [] },
  { name: 'home, after leaving the tutorial', frame: 1250, options: [], input: '950 back\n' },
  { name: 'a play', frame: 240, options: ['--play', 'twinkle', '--level', 'easy', '--speed', '1'] },
  // The page's Escape key against the desktop script's back key on the same frame.
  { name: 'a play paused with Escape', frame: 330, options: ['--play', 'twinkle', '--level', 'easy', '--speed', '1'],
    keys: [[240, 'Escape']] },
  // The tab hidden (the page's visibility change) against the desktop's background event.
  { name: 'a play whose tab is hidden', frame: 330, options: ['--play', 'twinkle', '--level', 'easy', '--speed', '1'],
    keys: [[240, 'hidden']] },
];

test('fixed-step frames match the desktop launcher\'s', { skip: !launcher }, async (t) => {
  for (const c of frameCases) {
    await t.test(c.name, async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'beatling-shot-'));
      // A first run on both sides: a new data folder, a new browser profile.
      const browser = await freshBrowser();
      const page = await browser.newPage();
      try {
        const desktopShot = path.join(dir, 'desktop.png');
        const args = ['--headless', '--fixed-step', '--seed', '3', ...c.options, '--frames', String(c.frame + 1),
          '--screenshot', c.frame + ':' + desktopShot, '--data-dir', path.join(dir, 'data')];
        const desktopInput = (c.input || '') +
          (c.keys || []).map(([f, key]) => `${f} ${key === 'hidden' ? 'background' : 'back'}\n`).join('');
        if (desktopInput) {
          fs.writeFileSync(path.join(dir, 'input.txt'), desktopInput);
          args.push('--input', path.join(dir, 'input.txt'));
        }
        execFileSync(launcher, args, { stdio: 'pipe', timeout: 120000 });
        const desktop = 'data:image/png;base64,' + fs.readFileSync(desktopShot).toString('base64');
        await page.route(/\/test-input\.txt$/, (route) => route.fulfill({ status: 200, body: c.input || '' }));
        const query = [];
        for (let i = 0; i < c.options.length; i += 2) query.push(c.options[i].slice(2) + '=' + c.options[i + 1]);
        const query0 = '?fixed-step&seed=3&frames=' + (c.frame + 1) + '&screenshot=' + c.frame +
          (query.length ? '&' + query.join('&') : '') + (c.input ? '&input=test-input.txt' : '');
        if (c.keys) {
          // Each key goes down and up while the game waits before its frame.
          await page.goto(base + query0 + '&hold=' + c.keys[0][0]);
          for (const [f, key] of c.keys) {
            await page.evaluate((at) => { window.beatling.holdBefore = at; }, f);
            await page.waitForFunction((at) => beatling.frame === at, f, { timeout: 60000 });
            if (key === 'hidden') {
              // What the browser does when the tab goes behind another: the page hears it.
              await page.evaluate(() => {
                Object.defineProperty(document, 'hidden', { value: true, configurable: true });
                document.dispatchEvent(new Event('visibilitychange'));
              });
            } else {
              await page.keyboard.press(key);
            }
          }
          await page.evaluate(() => { beatling.holdBefore = undefined; });
        }
        const r = c.keys ? await run(page, null) : await run(page, query0);
        assert.equal(r.exitCode, 0, r.endReason);
        const web = r.screenshots[c.frame];
        assert.ok(web, 'no screenshot of frame ' + c.frame);
        keepPictures(c.name, web, desktop);
        const diff = await comparePictures(page, web, desktop);
        console.log('# ' + c.name + ', frame ' + c.frame + ': mean difference ' + diff.mean?.toFixed(3) + '/255, ' +
          (diff.within * 100).toFixed(2) + '% of pixels within 16');
        assert.ok(!diff.sizes, 'sizes differ: ' + JSON.stringify(diff.sizes));
        assert.ok(diff.mean <= 3, 'mean difference ' + diff.mean);
        assert.ok(diff.within >= 0.99, 'pixels within 16: ' + diff.within);
      } finally {
        await browser.closeAndForget();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});

// The parental gate with real touches: home is reached by the launcher's input script (the
// tutorial left, the first song's dialog and the welcome present closed, the cog tapped), then
// fingers tap the gate's number pad. With seed 3 and this script the gate asks for "three
// thousand eight hundred eighty-two" (the desktop's picture of frame 1700 shows it). What the
// page shows 70 frames after the last touch is compared with the desktop launcher's picture of
// the same input, given there by the script: the number opens the settings, two thumbs on the
// pad at once are a wrong answer and leave the gate shut.
test('the parents\' gate opens for its number tapped and not for two thumbs', { skip: !launcher }, async () => {
  const toGate = '950 back\n1300 tap 630 582\n1450 tap 730 480\n1550 tap 55 60\n';
  // The pad's keys in design points (origin bottom left).
  const key = { 2: [716, 450], 3: [804, 450], 8: [716, 274], 1: [628, 450] };
  const tap = (digit, frame) => [[frame, 'down', [key[digit]]], [frame + 5, 'up', [key[digit]]]];
  const cases = {
    number: [...tap(3, 1700), ...tap(8, 1720), ...tap(8, 1740), ...tap(2, 1760)],
    thumbs: [[1700, 'down', [key[1], key[3]]], [1760, 'up', [key[1], key[3]]]],
  };
  const shot = 1765 + 70;
  const pictures = {};
  for (const [name, events] of Object.entries(cases)) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'beatling-gate-'));
    const browser = await freshBrowser();
    try {
      let script = toGate;
      for (const [frame, verb, points] of events)
        points.forEach(([x, y], i) => { script += `${frame} ${verb} ${x} ${y} ${i + 1}\n`; });
      fs.writeFileSync(path.join(dir, 'input.txt'), script);
      const desktopShot = path.join(dir, 'desktop.png');
      execFileSync(launcher, ['--headless', '--fixed-step', '--seed', '3', '--frames', String(shot + 1), '--input',
        path.join(dir, 'input.txt'), '--screenshot', shot + ':' + desktopShot, '--data-dir', path.join(dir, 'data')],
      { stdio: 'pipe', timeout: 120000 });
      const desktop = 'data:image/png;base64,' + fs.readFileSync(desktopShot).toString('base64');

      const page = await browser.newPage();
      await page.route(/\/test-input\.txt$/, (route) => route.fulfill({ status: 200, body: toGate }));
      const cdp = await browser.newCDPSession(page);
      // The game waits before the frame of each touch change, so the fingers reach the same
      // frames as the desktop script's.
      await page.goto(base + `?fixed-step&seed=3&frames=${shot + 1}&screenshot=${shot}&input=test-input.txt&hold=${events[0][0]}`);
      const box = await page.locator('#canvas').boundingBox();
      const point = ([x, y], id) => ({ x: box.x + (x / 960) * box.width, y: box.y + (1 - y / 640) * box.height, id });
      for (const [frame, verb, points] of events) {
        await page.evaluate((f) => { beatling.holdBefore = f; }, frame);
        await page.waitForFunction((f) => beatling.frame === f, frame, { timeout: 120000 });
        await cdp.send('Input.dispatchTouchEvent', verb === 'down'
          ? { type: 'touchStart', touchPoints: points.map((p, i) => point(p, i + 1)) }
          : { type: 'touchEnd', touchPoints: [] });
      }
      await page.evaluate(() => { beatling.holdBefore = undefined; });
      await page.waitForFunction(() => beatling.ended, null, { timeout: 60000 });
      const web = await page.evaluate((f) => beatling.screenshots[f], shot);
      assert.ok(web, 'no screenshot');
      keepPictures('gate ' + name, web, desktop);
      const diff = await comparePictures(page, web, desktop);
      console.log(`# gate, ${name}: mean difference ${diff.mean?.toFixed(3)}/255, ` +
        `${(diff.within * 100).toFixed(2)}% of pixels within 16`);
      assert.ok(diff.mean <= 3 && diff.within >= 0.99, `${name}: ${JSON.stringify(diff)}`);
      pictures[name] = { page, web };
      if (pictures.number && pictures.thumbs) {
        // The settings behind the gate and the gate's wrong-answer rest are different screens.
        const apart = await comparePictures(page, pictures.number.web, pictures.thumbs.web);
        assert.ok(apart.within < 0.9, 'the number and two thumbs end on the same screen: ' + JSON.stringify(apart));
      }
    } finally {
      await browser.closeAndForget();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
});
