// A fault on the page as the player meets it: the game's frame fails (a drill
// the page asks for), a plain message and a Reload button
// cover the game on a phone held sideways and on two other screens, the cause
// is on the console, and Reload brings the game back. A fault in any other
// call from the browser (an event, a hook of the page's, a later turn of the
// loop) ends the same way, and nothing of the game runs after it.
//
//   node web/test/fault.mjs WEB_BUILD_DIR SHOT_DIR
// Exits 77 (skipped) when there is no web build.
import { existsSync, mkdirSync } from "node:fs";
import path from "node:path";
import { finish, launchChromium, phone, serve } from "./phone-browser.mjs";

const [webDir, shotDir] = process.argv.slice(2);
if (!webDir || !shotDir) {
  console.error("usage: fault.mjs WEB_BUILD_DIR SHOT_DIR");
  process.exit(2);
}
if (!existsSync(path.join(webDir, "pandal.wasm"))) {
  console.log(`no web build in ${webDir}; skipped`);
  process.exit(77);
}
mkdirSync(shotDir, { recursive: true });

const faults = [];
const { server, url } = await serve(webDir);
let browser;
try {
  browser = await launchChromium();
  const screens = [
    { name: "phone", ...phone },
    { name: "small-phone", ...phone, viewport: { width: 667, height: 375 } },
    { name: "tablet", viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, hasTouch: true },
  ];
  for (const { name, ...screen } of screens) {
    const context = await browser.newContext(screen);
    const page = await context.newPage();
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => faults.push(`${name}: page error: ${e.message}`));
    await page.goto(`${url}index.html`);
    await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 30000 });
    await page.evaluate(() => Module._pandal_fault_drill());
    await page.waitForSelector("#fault", { timeout: 5000 });
    const cover = await page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
      const fault = document.getElementById("fault");
      const button = fault.querySelector("button");
      return { text: fault.textContent, button: box(button), label: button.textContent, cover: box(fault),
               fontSize: parseFloat(getComputedStyle(fault.firstChild).fontSize) };
    });
    const shot = path.join(shotDir, `fault-${name}.png`);
    await page.screenshot({ path: shot });
    console.log(`${name}: ${shot}`);
    const { width, height } = screen.viewport;
    if (!/game stopped/.test(cover.text)) faults.push(`${name}: the message reads "${cover.text}"`);
    if (cover.label !== "Reload") faults.push(`${name}: the button reads "${cover.label}"`);
    if (cover.button.height < 44 || cover.button.width < 44) faults.push(`${name}: Reload is ${cover.button.width}x${cover.button.height} CSS px`);
    if (cover.fontSize < 12) faults.push(`${name}: the message is ${cover.fontSize} CSS px`);
    const b = cover.button;
    if (b.x < 0 || b.y < 0 || b.x + b.width > width || b.y + b.height > height) faults.push(`${name}: Reload is off the screen`);
    if (cover.cover.width < width || cover.cover.height < height) faults.push(`${name}: the message does not cover the game`);
    if (!errors.some((e) => /The game stopped: .*fault drill/.test(e))) faults.push(`${name}: no cause on the console (${errors.join(" | ")})`);
    if (name === "phone") {
      await page.tap("#fault button");
      await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined && !document.getElementById("fault"), null, { timeout: 30000 });
    }
    await context.close();
  }

  // The calls a tap on the title makes, each failing in turn.
  for (const call of ["OnTouch", "pandal_sound_allowed", "OpenSound"]) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => faults.push(`${call}: page error: ${e.message}`));
    await page.goto(`${url}index.html`);
    await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 30000 });
    await page.evaluate((call) => window.pandalFaultDrill(call), call);
    await page.touchscreen.tap(10, 10);
    await page.waitForSelector("#fault", { timeout: 5000 }).catch(() => faults.push(`${call}: no fault message`));
    if (!errors.some((e) => e.includes("The game stopped: ") && e.includes(`fault drill asked for by the page, in ${call}`)))
      faults.push(`${call}: no cause on the console (${errors.join(" | ")})`);
    if ((await page.evaluate(() => window.pandalLocate("Canvas/Play"))) !== null)
      faults.push(`${call}: the game still answers after its fault`);
    await context.close();
  }
} catch (e) {
  faults.push(String(e && e.stack ? e.stack : e));
}
await finish(browser, server, faults);
