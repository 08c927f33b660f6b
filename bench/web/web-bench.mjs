// Two web builds side by side in Debian's Chromium held as a phone (844x390
// CSS pixels, scale 2, touch), each visit in a fresh context (a cold cache),
// the builds taking turns run by run. It measures what a player feels: the
// bytes of a first visit, the title's first frame on a 3G and a 4G link and
// locally at CPU 1x and 6x, Play tapped to the festival shown at 6x, the WASM
// memory and the texture bytes once the festival shows, the longest wait between
// two pictures while the title is read (its first 5 s at 6x: a gap over
// 33 ms is a frame missed, whatever ran in it), the main loop's
// time a frame on the festival (its mean at 1x, its 95th percentile at 6x),
// still and with a finger walking the player on the joystick, and the WebGL
// calls a festival frame makes (counted after the timing, so the count does
// not slow what is timed).
// CPU and network are slowed through the DevTools protocol. Prints the median
// of each figure for both builds and the ratio NEW / BASE.
//
//   node bench/web/web-bench.mjs BASE_WEB_DIR NEW_WEB_DIR [--runs N] [--quick]
//
// --quick: one run, no network rows (the CTest entry: does it run at all).
// BENCH_VERBOSE=1 lists each response and its bytes on the wire.
import { existsSync } from "node:fs";
import path from "node:path";
import { launchChromium, phone, serve } from "../../web/test/phone-browser.mjs";

const args = process.argv.slice(2);
const flag = (name) => args.includes(name);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const dirs = args.filter((a, i) => !a.startsWith("--") && !(i > 0 && args[i - 1] === "--runs"));
if (dirs.length !== 2) {
  console.error("usage: web-bench.mjs BASE_WEB_DIR NEW_WEB_DIR [--runs N] [--quick]");
  process.exit(2);
}
for (const dir of dirs)
  if (!existsSync(path.join(dir, "pandal.wasm"))) {
    console.log(`no web build in ${dir}; skipped`);
    process.exit(77);
  }
const quick = flag("--quick");
const runs = quick ? 1 : Math.max(1, Number(option("--runs", "3")));

// Links as a phone meets them; bytes a second, round trip in ms.
const links = {
  "3G": { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
  "4G": { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 4e6 / 8 },
};

// Put into every page before its scripts: the GL texture bytes (texImage2D
// minus deleteTexture), the main loop's time in each animation frame, the
// WASM memory, when the first touch began, when an object first showed.
function instrument() {
  const sizes = new Map();
  let textureBytes = 0;
  const perPixel = { 0x1906: 1, 0x1909: 1, 0x190a: 2, 0x1907: 3, 0x1908: 4 }; // ALPHA LUMINANCE L_A RGB RGBA
  const P = WebGLRenderingContext.prototype;
  const bind = P.bindTexture, upload = P.texImage2D, remove = P.deleteTexture;
  P.bindTexture = function (target, texture) {
    this.__bound = texture;
    return bind.call(this, target, texture);
  };
  P.texImage2D = function (...a) {
    if (a.length >= 9 && a[1] === 0) {
      const bytes = a[3] * a[4] * (perPixel[a[6]] || 4);
      textureBytes += bytes - (sizes.get(this.__bound) || 0);
      sizes.set(this.__bound, bytes);
    }
    return upload.apply(this, a);
  };
  P.deleteTexture = function (texture) {
    textureBytes -= sizes.get(texture) || 0;
    sizes.delete(texture);
    return remove.call(this, texture);
  };
  window.benchTextureBytes = () => textureBytes;

  window.benchFrames = [];
  window.benchFrameStarts = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((at) => {
    const start = performance.now();
    window.benchFrameStarts.push(start);
    callback(at);
    window.benchFrames.push(performance.now() - start);
  });

  for (const name of ["instantiate", "instantiateStreaming"]) {
    const original = WebAssembly[name];
    WebAssembly[name] = async function (...a) {
      const result = await original.apply(this, a);
      const instance = result.instance || result;
      // The export's name is minified: the one that is a Memory.
      for (const value of Object.values(instance.exports || {}))
        if (value instanceof WebAssembly.Memory) window.benchMemory = value;
      return result;
    };
  }
  document.addEventListener("touchstart", () => { window.benchTouchAt ??= performance.now(); }, { capture: true });
  // Polled in an animation frame after the game's, so "shown" means drawn.
  window.benchWhenShown = (objectPath) => new Promise((resolve) => {
    const look = () => {
      const at = window.pandalLocate && window.pandalLocate(objectPath);
      if (at && at.active) resolve(performance.now());
      else raf(look);
    };
    raf(look);
  });
}

async function visit(browser, url, { cpu = 1, link = null } = {}) {
  const context = await browser.newContext(phone);
  await context.addInitScript(instrument);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  let bytes = 0;
  await cdp.send("Network.enable");
  // Chromium's contexts share the disk cache: a cold visit has the page's cache turned off.
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  const urls = new Map();
  cdp.on("Network.requestWillBeSent", (e) => urls.set(e.requestId, e.request.url));
  cdp.on("Network.loadingFinished", (e) => {
    bytes += e.encodedDataLength;
    if (process.env.BENCH_VERBOSE) console.log(`  ${urls.get(e.requestId)} ${e.encodedDataLength}`);
  });
  if (link) await cdp.send("Network.emulateNetworkConditions", { offline: false, ...link });
  if (cpu !== 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  await page.goto(`${url}index.html`);
  await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 120000, polling: 50 });
  const firstFrame = await page.evaluate(() => window.pandalFirstFrameAt);
  return { context, page, cdp, firstFrame, bytes: () => bytes };
}

// Waits until no response has finished for a second: what the visit fetches, all of it.
async function settle(v) {
  for (let last = -1; last !== v.bytes();) {
    last = v.bytes();
    await v.page.waitForTimeout(1000);
  }
  return v.bytes();
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN;
};

const mean = (xs) => xs.reduce((a, b) => a + b, 0) / Math.max(1, xs.length);

// The WebGL calls a frame makes, every one through the context, for ms of frames.
function glCalls(page, ms) {
  return page.evaluate(async (ms) => {
    const P = WebGLRenderingContext.prototype, kept = [];
    let calls = 0;
    for (const name of Object.getOwnPropertyNames(P)) {
      const original = Object.getOwnPropertyDescriptor(P, name).value;
      if (typeof original !== "function" || name === "constructor") continue;
      kept.push([name, original]);
      P[name] = function (...a) { ++calls; return original.apply(this, a); };
    }
    const from = window.benchFrames.length;
    await new Promise((resolve) => setTimeout(resolve, ms));
    const frames = window.benchFrames.length - from;
    for (const [name, original] of kept) P[name] = original;
    return calls / Math.max(1, frames);
  }, ms);
}

async function frames(page, ms) {
  await page.evaluate(() => { window.benchFrames.length = 0; });
  await page.waitForTimeout(ms);
  return page.evaluate(() => window.benchFrames.slice());
}

async function measure(browser, url) {
  const figures = {};
  const local = await visit(browser, url);
  figures["first visit, bytes (MB)"] = (await settle(local)) / 1e6;
  figures["title first frame, CPU 1x (ms)"] = local.firstFrame;
  await local.context.close();

  if (!quick)
    for (const [name, link] of Object.entries(links)) {
      const v = await visit(browser, url, { link });
      figures[`title first frame, ${name} (ms)`] = v.firstFrame;
      await v.context.close();
    }

  const slow = await visit(browser, url, { cpu: 6 });
  figures["title first frame, CPU 6x (ms)"] = slow.firstFrame;
  // The festival's data may still be coming while the title shows; a player reads the title first.
  const reading = quick ? 1000 : 5000;
  await slow.page.waitForTimeout(reading);
  figures["longest gap between title frames, first 5 s, CPU 6x (ms)"] = await slow.page.evaluate(([from, to]) => {
    const starts = window.benchFrameStarts.filter((at) => at >= from && at <= to);
    let longest = 0;
    for (let i = 1; i < starts.length; ++i) longest = Math.max(longest, starts[i] - starts[i - 1]);
    return longest;
  }, [slow.firstFrame, slow.firstFrame + reading]);
  const play = await slow.page.evaluate(() => window.pandalLocate("Canvas/Play"));
  const shown = slow.page.evaluate(() => window.benchWhenShown("HUD"));
  await slow.page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  const shownAt = await shown;
  figures["Play to festival, CPU 6x (ms)"] = shownAt - (await slow.page.evaluate(() => window.benchTouchAt));
  await slow.page.waitForTimeout(1000);
  figures["frame p95 on the festival, CPU 6x (ms)"] = percentile(await frames(slow.page, quick ? 1000 : 3000), 0.95);
  await slow.cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const loop = await frames(slow.page, quick ? 1000 : 3000);
  figures["main loop a frame on the festival, CPU 1x (ms)"] = mean(loop);
  figures["WebGL calls a frame on the festival"] = await glCalls(slow.page, quick ? 500 : 2000);
  // The finger on the joystick, pushed right and then left: the city moves under the player.
  const stick = await slow.page.evaluate(() => window.pandalLocate("World/Controls/Joystick"));
  if (stick && stick.active) {
    const x = stick.x + stick.width / 2, y = stick.y + stick.height / 2, reach = stick.width * 0.45;
    const finger = (type, dx) => slow.cdp.send("Input.dispatchTouchEvent",
      { type, touchPoints: type === "touchEnd" ? [] : [{ x: x + dx, y, id: 1 }] });
    await finger("touchStart", 0);
    const walked = [];
    for (const dx of [reach, -reach]) {
      await finger("touchMove", dx);
      walked.push(...(await frames(slow.page, quick ? 500 : 1500)));
    }
    await finger("touchMove", reach);
    figures["main loop a frame walking on the festival, CPU 1x (ms)"] = mean(walked);
    figures["WebGL calls a frame walking on the festival"] = await glCalls(slow.page, quick ? 500 : 1000);
    await finger("touchEnd", 0);
  }
  figures["WASM memory in the festival (MiB)"] =
    (await slow.page.evaluate(() => (window.benchMemory ? window.benchMemory.buffer.byteLength : NaN))) / 2 ** 20;
  figures["texture bytes in the festival (MB)"] = (await slow.page.evaluate(() => window.benchTextureBytes())) / 1e6;
  await slow.context.close();
  return figures;
}

const servers = [];
let browser;
let failed = false;
try {
  for (const dir of dirs) servers.push(await serve(dir));
  browser = await launchChromium();
  const results = dirs.map(() => []);
  for (let run = 0; run < runs; ++run)
    for (let b = 0; b < dirs.length; ++b) {
      // Alternate which build goes first, so neither always meets a warmer machine.
      const which = run % 2 ? dirs.length - 1 - b : b;
      results[which].push(await measure(browser, servers[which].url));
      console.log(`run ${run + 1}/${runs}: ${path.basename(path.dirname(path.resolve(dirs[which])))} done`);
    }
  const names = Object.keys(results[0][0]);
  const rows = names.map((name) => {
    const [base, next] = results.map((rs) => median(rs.map((r) => r[name])));
    return { figure: name, base: base.toFixed(2), new: next.toFixed(2), "new/base": (next / base).toFixed(2) };
  });
  console.log(`median of ${runs} run(s); base ${dirs[0]}, new ${dirs[1]}`);
  console.table(rows);
} catch (e) {
  console.log(String(e && e.stack ? e.stack : e));
  failed = true;
} finally {
  if (browser) await browser.close();
  for (const s of servers) s.server.kill();
}
process.exit(failed ? 1 : 0);
