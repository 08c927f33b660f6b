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
