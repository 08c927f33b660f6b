// When the game stops on a fault (an uncaught exception, an abort), the player
// sees a plain message and a way back in, never a frozen frame; the cause goes
// to the console. Loaded after the page's own script, before the game's.
"use strict";
(function () {
  let shown = false;

  function show(cause) {
    console.error("The game stopped: " + cause);
    if (shown) return;
    shown = true;
    const cover = document.createElement("div");
    cover.id = "fault";
    cover.setAttribute("role", "alertdialog");
    cover.style.cssText = "position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;" +
      "align-items:center;justify-content:center;gap:20px;padding:24px;box-sizing:border-box;" +
      "background:#1a1420;color:#f4e9d8;font-family:sans-serif;text-align:center;";
    const words = document.createElement("div");
    words.style.cssText = "font-size:20px;line-height:1.5;";
    const title = document.createElement("div");
    title.style.cssText = "font-size:26px;font-weight:bold;";
    title.textContent = "The game stopped.";
    words.append(title, "Something went wrong. Reload to play again.");
    const reload = document.createElement("button");
    reload.type = "button";
    reload.textContent = "Reload";
    reload.style.cssText = "font:inherit;font-size:20px;min-width:160px;min-height:56px;padding:0 28px;" +
      "border:0;border-radius:10px;background:#f0a830;color:#1a1420;";
    reload.addEventListener("click", () => location.reload());
    cover.append(words, reload);
    document.body.appendChild(cover);
    reload.focus();
  }

  const Module = window.Module || (window.Module = {});
  Module.onFault = show; // an exception the game caught at the edge of a frame
  Module.onAbort = (what) => show("abort: " + what);
  window.addEventListener("error", (event) => {
    if (event.defaultPrevented) return; // the page's own handler dealt with it
    const e = event.error;
    show(e && e.stack ? e.stack : String(event.message || e));
  });
  // For the browser test: show the message as a fault would.
  window.pandalShowFault = show;
})();
