// Starts the lorekit player on this page. Browsers start sound only after a gesture, so a
// window run waits for a tap on the cover. The page's address may set the run:
//   ?headless&seconds=16&input=input/play-through.json&language=fr&trace&fps=30&seed=7
//   &start-scene=04_Basket&log-level=warning&stats
// (paths are inside the story). Without ?language the browser's preferred languages count.
"use strict";

(function () {
  const PLAYABLE = ["en", "fr", "de", "es", "pt"];
  const query = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const cover = document.getElementById("cover");

  // The first of the browser's languages that the player knows, else the first at all.
  function browserLanguage() {
    const wanted = navigator.languages && navigator.languages.length
      ? navigator.languages : [navigator.language || "en"];
    for (const tag of wanted) {
      if (PLAYABLE.includes(tag.toLowerCase().split(/[-_]/)[0])) return tag;
    }
    return wanted[0];
  }

  function playArguments() {
    const args = ["play", "/story"];
    if (query.has("headless")) args.push("--headless");
    for (const name of ["seconds", "frames", "fps", "seed", "start-scene", "log-level"]) {
      if (query.has(name)) args.push("--" + name, query.get(name));
    }
    if (query.has("input")) args.push("--input", "/story/" + query.get("input"));
    args.push("--language", query.get("language") || browserLanguage());
    if (query.has("stats")) args.push("--stats");
    if (query.has("trace")) args.push("--trace");
    return args;
  }

  const started = performance.now();
  let firstFrameReported = false;
  window.Module = {
    canvas: document.getElementById("canvas"),
    lorekitTrace: [],
    lorekitLog: [],
    print(text) { console.log(text); Module.lorekitLog.push(text); },
    printErr(text) { console.error(text); Module.lorekitLog.push(text); },
    setStatus(text) { status.textContent = text; },
    onRuntimeInitialized() {
      status.hidden = true;
      const start = () => {
        cover.hidden = true;
        Module.callMain(playArguments());
      };
      if (query.has("headless") || query.has("autostart")) return start();
      cover.hidden = false;
      cover.addEventListener("click", start, { once: true });
      cover.addEventListener("touchend", (event) => { event.preventDefault(); start(); },
                             { once: true });
    },
    // The time from the page's start to the first frame the player drew or ran.
    onLorekitFrame() {
      if (firstFrameReported) return;
      firstFrameReported = true;
      Module.lorekitFirstFrameMs = performance.now() - started;
    },
    onLorekitEnd(code) {
      status.hidden = false;
      status.textContent = code === 0 ? "The end" : "The story could not be played (" + code + ")";
    },
  };
})();
