// Screenshots of the pause panel and of the title with a saved festival, at a
// phone held sideways (844x390, scale 2, touch) and at 667x375 and 1024x768:
// Play, the pause button, the panel; then the page again, which offers
// Continue with the day and time saved. Each control must be 44 CSS px high.
//   [CPU_SLOWDOWN=6] node web/test/save-screens.mjs BUILD_WEB_DIR OUT_DIR
import fs from "node:fs";
import path from "node:path";
import { launchChromium, phone, serve } from "./phone-browser.mjs";

const [webDir, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const sizes = [
  ["phone", phone],
  ["667x375", { viewport: { width: 667, height: 375 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ["1024x768", { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, isMobile: false, hasTouch: true }],
];
const { server, url } = await serve(webDir);
const browser = await launchChromium();
const problems = [];
try {
  for (const [name, device] of sizes) {
    const context = await browser.newContext(device);
    // Each frame's work timed, so a load is measured by the frame that does it, not by polling.
    await context.addInitScript(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.pandalFrameTimes = [];
      // Which frames put pictures on the GPU.
      let uploads = 0;
      for (const call of ["texImage2D", "texSubImage2D"]) {
        const upload = WebGLRenderingContext.prototype[call];
        WebGLRenderingContext.prototype[call] = function (...a) { ++uploads; return upload.apply(this, a); };
      }
      window.requestAnimationFrame = (callback) => raf((stamp) => {
        const start = performance.now();
        uploads = 0;
        callback(stamp);
        window.pandalFrameTimes.push([start, performance.now() - start, uploads]);
        if (window.pandalFrameTimes.length > 2000) window.pandalFrameTimes.shift();
      });
    });
    const page = await context.newPage();
    // CPU_SLOWDOWN=6: the frames as a slow phone's, the browser's own throttling.
    if (Number(process.env.CPU_SLOWDOWN) > 1)
      await (await context.newCDPSession(page)).send("Emulation.setCPUThrottlingRate", { rate: Number(process.env.CPU_SLOWDOWN) });
    const locate = (p) => page.evaluate((q) => window.pandalLocate(q), p);
    const until = async (what, test) => {
      for (const end = Date.now() + 20000; Date.now() < end; await page.waitForTimeout(50)) {
        const got = await test();
        if (got) return got;
      }
      throw new Error(`${name}: waited for ${what}`);
    };
    const tap = async (p) => {
      const at = await until(p, async () => { const a = await locate(p); return a && a.active ? a : null; });
      await page.touchscreen.tap(at.x + at.width / 2, at.y + at.height / 2);
      await page.waitForTimeout(300);
    };
    const shot = async (what) => {
      await page.screenshot({ path: path.join(outDir, `${name}-${what}.png`) });
      for (const c of await page.evaluate(() => window.pandalControls()))
        if (Math.round(c.height) < 44) problems.push(`${name} ${what}: ${c.path} is ${c.height.toFixed(1)} CSS px high`);
    };
    const start = async () => {
      await page.goto(`${url}index.html`);
      await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 30000 });
      await page.waitForTimeout(500);
    };
    await start();
    await tap("Canvas/Play");
    await tap("Pause/Button/Pause");
    await shot("pause");
    // What a hidden page costs: the pause and a save written whole to the page's storage.
    const saving = await page.evaluate(() => {
      const times = [];
      for (let i = 0; i < 5; ++i) {
        const t = performance.now();
        Module._pandal_go_to_background();
        times.push(performance.now() - t);
      }
      return { times, bytes: (localStorage.getItem("pandal-festival") || "").length };
    });
    console.log(`${name}: save ${saving.times.map((t) => t.toFixed(1)).join(" ")} ms, ${saving.bytes} characters`);
    await start();
    await shot("title-continue");
    // Continue to the festival's first frames: the save read back, put in place and drawn.
    // The frame that reads the save back and puts it in place is the longest after the tap: once
    // in a page just opened (the browser compiles much of the game's code as it first runs), and
    // again after Quit to the title. The frames after it count too: what the first festival frame
    // left undone (pictures, panels shown the first time) lands there.
    const toFestival = async (what) => {
      const t0 = await page.evaluate(() => performance.now());
      await tap("Canvas/Continue");
      await until("the festival", async () => { const hud = await locate("HUD"); return hud && hud.active; });
      await page.waitForTimeout(700);
      const frames = await page.evaluate((from) => window.pandalFrameTimes.filter(([at]) => at >= from), t0);
      const took = frames.map(([, ms]) => ms);
      const load = took.indexOf(Math.max(...took));
      const after = took.slice(load + 1, load + 31);
      console.log(`${name}: Continue ${what}: the load frame ${took[load].toFixed(1)} ms, the next ` +
        `${Math.min(5, after.length)} ${after.slice(0, 5).map((t) => t.toFixed(1)).join(" ")} ms, ` +
        `the longest of the next ${after.length} ${Math.max(...after).toFixed(1)} ms`);
    };
    // The title read, as a player would, while it builds the festival ahead and puts its pictures
    // on the GPU (once it is built, over many frames on a slow phone): until half a second
    // without an upload after the first.
    await page.waitForTimeout(1000);
    await until("the title's uploads", () => page.evaluate(() => {
      const uploaded = window.pandalFrameTimes.filter(([at, , uploads]) => uploads && at > window.pandalFirstFrameAt + 100);
      return uploaded.length > 0 && uploaded.every(([at]) => at < performance.now() - 500);
    }));
    const title = await page.evaluate(() => window.pandalFrameTimes.filter(([at]) => at > window.pandalFirstFrameAt + 100));
    const longest = (frames) => Math.max(0, ...frames.map(([, took]) => took)).toFixed(1);
    console.log(`${name}: the title's longest frame after its first, the festival built ahead ${longest(title)} ms; ` +
      `of the ${title.filter(([, , uploads]) => uploads).length} that put pictures on the GPU ` +
      `${longest(title.filter(([, , uploads]) => uploads))} ms`);
    await toFestival("in a page just opened");
    await shot("festival-continued");
    await tap("Pause/Button/Pause");
    await tap("Pause/Panel/Box/Quit");
    await toFestival("again");
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
for (const p of problems) console.log(p);
console.log(`${problems.length} problems`);
