// The bot plays the whole festival inside the web build (?autoplay=STRATEGY&seed=N)
// in Debian's Chromium held as a phone, each run on a fresh page: a page error,
// a console error, or a run that does not reach the result screen fails it.
// Prints each run's report and the wall time from navigation to the result.
//
//   node web/test/autoplay.mjs WEB_BUILD_DIR [STRATEGY:SEED ...]
// Exits 77 (skipped) when there is no web build.
import { existsSync } from "node:fs";
import path from "node:path";
import { finish, launchChromium, phone, serve } from "./phone-browser.mjs";

const [webDir, ...asked] = process.argv.slice(2);
if (!webDir) {
  console.error("usage: autoplay.mjs WEB_BUILD_DIR [STRATEGY:SEED ...]");
  process.exit(2);
}
if (!existsSync(path.join(webDir, "pandal.wasm"))) {
  console.log(`no web build in ${webDir}; skipped`);
  process.exit(77);
}
const runs = (asked.length ? asked : ["careful:1", "careful:7", "idle:1", "idle:4", "random:1", "random:2"])
  .map((r) => { const [strategy, seed] = r.split(":"); return { strategy, seed: Number(seed) }; });

const faults = [];
const { server, url } = await serve(webDir);
let browser;
try {
  browser = await launchChromium();
  for (const { strategy, seed } of runs) {
    const name = `${strategy} seed ${seed}`;
    // A new player each time: nothing kept in the page's storage from the run before.
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    // The page's own frames while the bot plays: it must go on drawing.
    await page.addInitScript(() => {
      window.pandalFrames = { count: 0, longest: 0, last: 0 };
      const tick = (now) => {
        const f = window.pandalFrames;
        if (f.last) f.longest = Math.max(f.longest, now - f.last);
        f.last = now;
        if (window.pandalAutoplayResult === undefined) f.count += 1;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    page.on("pageerror", (e) => faults.push(`${name}: page error: ${e.message}`));
    page.on("console", (m) => { if (m.type() === "error") faults.push(`${name}: console error: ${m.text()}`); });
    const begun = Date.now();
    await page.goto(`${url}index.html?autoplay=${strategy}&seed=${seed}`);
    let result = null;
    try {
      await page.waitForFunction(() => window.pandalAutoplayResult !== undefined, null, { timeout: 90000, polling: 200 });
      result = await page.evaluate(() => window.pandalAutoplayResult);
    } catch (e) {
      faults.push(`${name}: no report within 90 s (${e.message.split("\n")[0]})`);
    }
    const wall = (Date.now() - begun) / 1000;
    if (result) {
      const frames = await page.evaluate(() => window.pandalFrames);
      console.log(`${name}: ${wall.toFixed(1)} s in the browser, ${frames.count} frames drawn (longest ` +
                  `${frames.longest.toFixed(0)} ms)  ${JSON.stringify(result)}`);
      // Leniently: CI's machine may be busy, but a page that stops drawing shows a handful at most.
      if (frames.count < 2 * result.wallSeconds) faults.push(`${name}: only ${frames.count} frames drawn in ${result.wallSeconds} s`);
      if (result.result !== true) faults.push(`${name}: the bot did not reach the result screen`);
      if (result.strategy !== strategy || result.seed !== seed) faults.push(`${name}: the report is of another run`);
      const shown = await page.evaluate(() => window.pandalCheck("expect-active Results yes"));
      if (shown !== "" && !/no object/.test(shown)) faults.push(`${name}: ${shown}`);
    }
    await context.close();
  }
} catch (e) {
  faults.push(String(e && e.stack ? e.stack : e));
}
await finish(browser, server, faults);
