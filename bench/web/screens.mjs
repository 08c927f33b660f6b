// Screenshots of a web build to set beside another's: the title and the
// festival's first screen, on a phone held sideways (844x390 at scale 2,
// touch), a small phone (667x375 at scale 2) and a tablet (1024x768).
//
//   node bench/web/screens.mjs WEB_DIR OUT_DIR
import { mkdirSync } from "node:fs";
import path from "node:path";
import { launchChromium, phone, serve } from "../../web/test/phone-browser.mjs";

const [webDir, outDir] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error("usage: screens.mjs WEB_DIR OUT_DIR");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const screens = {
  phone: phone,
  small: { viewport: { width: 667, height: 375 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
};
const { server, url } = await serve(webDir);
const browser = await launchChromium();
try {
  for (const [name, device] of Object.entries(screens)) {
    const context = await browser.newContext({ ...device, serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(`${url}index.html?seed=1`);
    await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(outDir, `${name}-title.png`) });
    const play = await page.evaluate(() => window.pandalLocate("Canvas/Play"));
    await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
    await page.waitForFunction(() => { const a = window.pandalLocate("HUD"); return a && a.active; }, null, { timeout: 60000 });
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, `${name}-festival.png`) });
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(`screenshots in ${outDir}`);
