// What the browser tests share: the web build served on a free local port,
// and Debian's Chromium held as a phone (landscape 844x390 CSS pixels, device
// scale 2, touch), each launch with a fresh, throw-away profile.
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));

// Resolves to the server process and the page's base address once it listens.
export function serve(webDir) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(here, "..", "serve.py"), webDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.setEncoding("utf8");
    server.stdout.on("data", (text) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({ server, url: m[0] });
    });
    server.on("exit", (code) => reject(new Error(`the web server stopped (${code})`)));
  });
}

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [
      // WebGL without a GPU.
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync",
    ],
  });
}

export const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The end of a test that gathers its faults: the browser and server stopped,
// each fault printed, exit 1 if there was any.
export async function finish(browser, server, faults) {
  if (browser) await browser.close();
  server.kill();
  for (const f of faults) console.log(f);
  process.exit(faults.length ? 1 : 0);
}

// The colours (r, g, b) a player sees at points [x, y] of the page, in device
// pixels: read from a screenshot, for the game's canvas read back in the page
// holds a picture only in the frame that drew it, and a still screen is not drawn again.
export async function screenPixels(page, points) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(async ([png, points]) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    return points.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, [png, points]);
}
