// The web build in Debian's Chromium as a phone would hold it: landscape
// 844x390 CSS pixels at device scale factor 2, touch. Checks that the page
// loads without console errors, draws its first frame, that a tap on a button
// runs the button's response (seen in the log), that two fingers reach the
// input system at device-pixel positions, that drawing survives a lost GL
// context, that the service worker caches the build, writes a screenshot,
// that a new size draws the still screen anew, and that turning the phone
// upright resizes the canvas and shows the hint; then that the game's first scene loads cleanly
// and its pictures come back after a lost context, and that Play tapped
// before the festival's content has come waits for it under the loading bar.
//
//   node web/test/browser-test.mjs WEB_BUILD_DIR SCREENSHOT.png
// Exits 77 (skipped) when there is no web build.
import { existsSync } from "node:fs";
import path from "node:path";
import { launchChromium, phone, screenPixels, serve } from "./phone-browser.mjs";

const [webDir, screenshot] = process.argv.slice(2);
if (!webDir || !screenshot) {
  console.error("usage: browser-test.mjs WEB_BUILD_DIR SCREENSHOT.png");
  process.exit(2);
}
if (!existsSync(path.join(webDir, "pandal.wasm"))) {
  console.log(`no web build in ${webDir}; skipped`);
  process.exit(77);
}

const faults = [];
const fail = (what) => faults.push(what);

const { server, url } = await serve(webDir);
let browser;
try {
  browser = await launchChromium();
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => {
    if (m.type() === "error") fail(`console error: ${m.text()}`);
    else log.push(m.text());
  });
  page.on("pageerror", (e) => fail(`page error: ${e.message}`));

  await page.goto(`${url}index.html?content=test&scene=tap`);
  await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 30000 });
  const firstFrame = await page.evaluate(() => window.pandalFirstFrameAt);
  console.log(`first frame ${firstFrame.toFixed(0)} ms after navigation`);

  // The server sent the big files compressed, by what the browser accepts.
  const sent = await page.evaluate(() => performance.getEntriesByType("resource")
    .filter((e) => /pandal\.(wasm|data)$/.test(e.name)).map((e) => [e.name, e.encodedBodySize, e.decodedBodySize]));
  if (sent.length !== 2) fail(`loaded ${JSON.stringify(sent)}, not pandal.wasm and pandal.data`);
  for (const [name, encoded, decoded] of sent)
    if (!(encoded > 0 && encoded < decoded)) fail(`${name} came as ${encoded} bytes for ${decoded}: not compressed`);

  // The canvas holds device pixels; the loading cover is gone.
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  if (size[0] !== 1688 || size[1] !== 780) fail(`canvas is ${size}, not 1688x780`);
  if (await page.isVisible("#loading")) fail("the loading cover still shows");
  if (await page.isVisible("#sideways")) fail("the sideways hint shows in landscape");

  // Drawn: the button's colour at the centre, the clear colour in a corner.
  const [button, corner] = await screenPixels(page, [[844, 280], [4, 4]]);
  const pixels = { button, corner };
  const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 1);
  if (!near(pixels.button, [240, 168, 48])) fail(`button pixel is ${pixels.button}, not 240,168,48`);
  if (!near(pixels.corner, [0, 0, 0])) fail(`corner pixel is ${pixels.corner}, not the clear colour 0,0,0`);

  // A tap on the button (centred on the screen) runs its response.
  await page.touchscreen.tap(422, 195);
  await page.waitForTimeout(300);
  if (!log.includes("Play was tapped")) fail(`the tap did not reach the button; log: ${JSON.stringify(log)}`);

  // Two fingers down: both reach the input system, in device pixels from the bottom-left.
  const cdp = await context.newCDPSession(page);
  const fingers = [{ x: 100, y: 50, id: 1 }, { x: 700, y: 300, id: 2 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers });
  await page.waitForTimeout(200);
  const seen = await page.evaluate(() => ({
    count: Module._pandal_touch_count(),
    points: [0, 1].map((i) => [Module._pandal_touch_x(i), Module._pandal_touch_y(i)]),
  }));
  if (seen.count !== 2) fail(`two fingers down, the input system has ${seen.count}`);
  const expected = [[200, 680], [1400, 180]];
  for (const [i, [x, y]] of expected.entries()) {
    const got = seen.points[i];
    if (!got || Math.abs(got[0] - x) > 1 || Math.abs(got[1] - y) > 1)
      fail(`finger ${i} at ${got}, expected ${x},${y}`);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers.map((f) => ({ ...f, x: f.x + 20 })) });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.waitForTimeout(200);
  const after = await page.evaluate(() => Module._pandal_touch_count());
  if (after !== 0) fail(`fingers lifted, the input system still has ${after}`);

  // The GL context taken away and given back: drawing resumes with fresh GL objects.
  const restored = await page.evaluate(() => new Promise((resolve) => {
    const lose = canvas.getContext("webgl").getExtension("WEBGL_lose_context");
    if (!lose) return resolve("no WEBGL_lose_context");
    canvas.addEventListener("webglcontextrestored", () => setTimeout(() => resolve(""), 200), { once: true });
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 200);
  }));
  const redrawn = restored || (await screenPixels(page, [[844, 280]]))[0];
  if (!Array.isArray(redrawn) || !near(redrawn, [240, 168, 48]))
    fail(`after the context came back the button pixel is ${redrawn}, not 240,168,48`);

  // Offline play: the service worker has cached the build.
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const cache = await caches.open("pandal-build");
    for (let i = 0; i < 50 && !(await cache.match("pandal.wasm")); ++i) await new Promise((r) => setTimeout(r, 100));
    return !!(await cache.match("pandal.wasm")) && !!(await cache.match("pandal.data")) &&
      !!(await cache.match("pandal-more.data"));
  });
  if (!cached) fail("the service worker did not cache the build");

  await page.screenshot({ path: screenshot });

  // A still screen is not drawn again, but a canvas given a new size starts blank: the game draws it anew.
  await page.setViewportSize({ width: 740, height: 360 });
  await page.waitForTimeout(200);
  const resized = await page.evaluate(() => window.pandalLocate("Canvas/Play"));
  const [resizedButton] = await screenPixels(page, [[Math.round((resized.x + resized.width / 2) * 2),
                                                     Math.round((resized.y + resized.height / 2) * 2)]]);
  if (!near(resizedButton, [240, 168, 48])) fail(`at 740x360 the button pixel is ${resizedButton}, not 240,168,48`);

  // Turned upright: the canvas follows and the hint asks to turn the phone sideways.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(200);
  const upright = await page.evaluate(() => [canvas.width, canvas.height]);
  if (upright[0] !== 780 || upright[1] !== 1688) fail(`upright canvas is ${upright}, not 780x1688`);
  if (!(await page.isVisible("#sideways"))) fail("no sideways hint in portrait");

  // The game's own first scene loads the same way, without a console error.
  const game = await context.newPage();
  game.on("console", (m) => { if (m.type() === "error") fail(`game console error: ${m.text()}`); });
  game.on("pageerror", (e) => fail(`game page error: ${e.message}`));
  await game.goto(`${url}index.html`);
  await game.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 30000 });
  console.log(`game scene: first frame ${(await game.evaluate(() => window.pandalFirstFrameAt)).toFixed(0)} ms after navigation`);

  // Its pictures' pixels leave memory once on the GPU; a lost context decodes them again.
  const goddess = await game.evaluate(() => window.pandalLocate("Canvas/Goddess"));
  const grid = [];
  for (let i = 1; i <= 5; ++i)
    for (let j = 1; j <= 5; ++j)
      grid.push([Math.round((goddess.x + goddess.width * i / 6) * 2), Math.round((goddess.y + goddess.height * j / 6) * 2)]);
  const sample = async () => (await screenPixels(game, grid)).flat();
  const picture = { before: await sample() };
  await game.evaluate(async () => {
    const lose = canvas.getContext("webgl").getExtension("WEBGL_lose_context");
    const restored = new Promise((resolve) => canvas.addEventListener("webglcontextrestored", resolve, { once: true }));
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 200);
    await restored;
    await new Promise((resolve) => setTimeout(resolve, 300));
  });
  picture.after = await sample();
  if (new Set(picture.before.map(String)).size < 4) fail(`the title's picture is not drawn: ${picture.before}`);
  if (!near(picture.after, picture.before))
    fail(`after the context came back the title's picture is ${picture.after}, not ${picture.before}`);

  // Play tapped before the festival's pictures have come (the first try lost on the way): the
  // loading bar shows, the title stays; once they come the festival shows. (No service worker
  // here: it would fetch past the hold.)
  const held = await browser.newContext({ ...phone, serviceWorkers: "block" });
  const waiting = await held.newPage();
  waiting.on("pageerror", (e) => { if (!/pandal-more/.test(e.message)) fail(`waiting page error: ${e.message}`); });
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  // The first try fails as on a dropped link; the page tries again.
  let tries = 0;
  await waiting.route("**/pandal-more.data", async (route) => {
    if (++tries === 1) return route.abort("connectionreset");
    await released;
    await route.continue();
  });
  await waiting.goto(`${url}index.html`);
  await waiting.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 30000 });
  const play = await waiting.evaluate(() => window.pandalLocate("Canvas/Play"));
  await waiting.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  await waiting.waitForTimeout(500);
  if (!(await waiting.isVisible("#loading"))) fail("Play before the content came: no loading bar");
  if (!(await waiting.evaluate(() => window.pandalLocate("Canvas/Play")))) fail("Play before the content came: the title went");
  for (let i = 0; i < 100 && tries < 2; ++i) await waiting.waitForTimeout(100);
  if (tries < 2) fail(`the later content was asked for ${tries} time(s) after a failed download, not again`);
  if (await waiting.isVisible("#fault")) fail("a download tried again showed the player the fault message");
  release();
  await waiting.waitForFunction(() => { const hud = window.pandalLocate("HUD"); return hud && hud.active; }, null, { timeout: 30000 })
    .catch(() => fail("the content came and the festival did not show"));
  if (await waiting.isVisible("#loading")) fail("the festival shows under the loading bar");
  await held.close();
  console.log(`screenshot ${screenshot}`);
} catch (e) {
  fail(String(e && e.stack ? e.stack : e));
} finally {
  if (browser) await browser.close();
  server.kill();
}

for (const f of faults) console.log(f);
process.exit(faults.length ? 1 : 0);
