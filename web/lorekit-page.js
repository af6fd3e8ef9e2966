// Starts the lorekit player on this page. Browsers start sound only after a gesture, so a
// window run waits for a tap on the cover; that tap also asks for the motion sensors where
// the browser wants a permission for them (Safari). The page's address may set the run:
//   ?headless&seconds=16&input=input/play-through.json&language=fr&trace&fps=30&seed=7
//   &start-scene=04_Basket&log-level=warning&stats&autostart
//   &timeline=tour.json   an input timeline fetched from this site (beside index.html)
// (input paths are inside the story). Without ?language the browser's preferred languages
// count. Whatever goes wrong on the way (opened from a file, the data not arriving, a story
// that cannot be played) ends in a message that says what happened and what to do.
"use strict";

(function () {
  const PLAYABLE = ["en", "fr", "de", "es", "pt"];
  // Seconds without progress before the data counts as not arriving.
  const STALLED_SECONDS = 30;
  const query = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const cover = document.getElementById("cover");
  const messageBox = document.getElementById("message");
  let failed = false;
  let started = false;

  function showMessage(title, what, detail, todo) {
    failed = true;
    cover.hidden = true;
    status.hidden = true;
    messageBox.querySelector("h1").textContent = title;
    messageBox.querySelector(".what").textContent = what;
    messageBox.querySelector(".detail").textContent = detail || "";
    messageBox.querySelector(".todo").textContent = todo;
    messageBox.hidden = false;
    window.lorekitMessage = { title, what, detail: detail || "", todo };
  }

  if (location.protocol === "file:") {
    showMessage("This book must be opened from a web address",
      "The page was opened straight from a file, and browsers do not let a page read its " +
      "own data files that way.",
      location.href,
      "Serve the folder with `make web-serve` (or any web server) and open " +
      "http://127.0.0.1:8030/ instead, or put the folder on a web site.");
    return;
  }

  // The first of the browser's languages that the player knows, else the first at all.
  function browserLanguage() {
    const wanted = navigator.languages && navigator.languages.length
      ? navigator.languages : [navigator.language || "en"];
    for (const tag of wanted) {
      if (PLAYABLE.includes(tag.toLowerCase().split(/[-_]/)[0])) return tag;
    }
    return wanted[0];
  }

  function playArguments(timelineFile) {
    const args = ["play", "/story"];
    if (query.has("headless")) args.push("--headless");
    for (const name of ["seconds", "frames", "fps", "seed", "start-scene", "log-level"]) {
      if (query.has(name)) args.push("--" + name, query.get(name));
    }
    if (timelineFile) args.push("--input", timelineFile);
    else if (query.has("input")) args.push("--input", "/story/" + query.get("input"));
    args.push("--language", query.get("language") || browserLanguage());
    if (query.has("stats")) args.push("--stats");
    if (query.has("trace")) args.push("--trace");
    return args;
  }

  // The device's motion, read by the player once per frame (engine/sdl/browser_motion.h):
  // acceleration with gravity in m/s^2 along the device's axes, and the tilt in degrees for
  // browsers that give orientation but no motion.
  const motion = { acceleration: null, tilt: null };
  function listenToMotion() {
    window.addEventListener("devicemotion", (event) => {
      const a = event.accelerationIncludingGravity;
      if (a && [a.x, a.y, a.z].every((v) => typeof v === "number" && Number.isFinite(v))) {
        motion.acceleration = [a.x, a.y, a.z];
        Module.lorekitMotion = motion;
      }
    });
    window.addEventListener("deviceorientation", (event) => {
      if (typeof event.beta === "number" && typeof event.gamma === "number") {
        motion.tilt = [event.beta, event.gamma];
        Module.lorekitMotion = motion;
      }
    });
  }

  // Safari asks the person before it sends motion events, and only from within a tap.
  function askForMotion() {
    for (const type of [window.DeviceMotionEvent, window.DeviceOrientationEvent]) {
      if (type && typeof type.requestPermission === "function") {
        type.requestPermission().then((answer) => {
          if (answer !== "granted")
            console.warn("lorekit: motion sensors not allowed: shake with S, tilt with the arrow keys");
        }, () => {});
      }
    }
  }

  function start() {
    if (started || failed) return;
    started = true;
    cover.hidden = true;
    const run = (timelineFile) => {
      Module.lorekitStartMs = performance.now();
      Module.callMain(playArguments(timelineFile));
    };
    if (!query.has("timeline")) return run(null);
    const address = new URL(query.get("timeline"), location.href);
    // Only this site's own files: an address could otherwise make the page fetch elsewhere.
    const fromHere = address.origin === location.origin ? Promise.resolve()
      : Promise.reject(new Error("it is not on this site"));
    fromHere.then(() => fetch(address)).then((response) => {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.arrayBuffer();
    }).then((bytes) => {
      FS.writeFile("/tmp/timeline.json", new Uint8Array(bytes));
      run("/tmp/timeline.json");
    }, (error) => {
      showMessage("The input timeline did not arrive", "The page's address names the timeline " +
        query.get("timeline") + ", which could not be fetched.", String(error),
        "Check that the file sits beside index.html, or leave ?timeline out.");
    });
  }

  // What the data's download last said, and when it last moved.
  let lastStatus = "";
  let lastProgress = performance.now();
  const watchdog = setInterval(() => {
    if (performance.now() - lastProgress < STALLED_SECONDS * 1000) return;
    clearInterval(watchdog);
    showMessage("The book's data did not arrive",
      "Nothing more of the book's data file (lorekit.data) has come for " + STALLED_SECONDS +
      " seconds.", lastStatus, "Check the connection and reload the page.");
  }, 1000);

  // The data file's download throws from its own callbacks: a missing or refused file.
  window.addEventListener("error", (event) => {
    if (started || failed) return;
    clearInterval(watchdog);
    showMessage("The book could not be loaded",
      "A file the book needs did not arrive, or the browser could not start the player.",
      event.message, "Check the connection and reload the page. If it keeps failing, the " +
      "site is missing files: build it again with `make web`.");
  });

  const lines = [];
  window.Module = {
    canvas: document.getElementById("canvas"),
    lorekitTrace: [],
    lorekitLog: lines,
    print(text) { console.log(text); lines.push(text); },
    // The player's own messages (its options, frame statistics, why a run cannot start) are
    // not the page's errors: a failed run is shown in the page instead.
    printErr(text) { console.warn(text); lines.push(text); },
    setStatus(text) {
      if (failed || text === lastStatus) return;
      lastStatus = text;
      lastProgress = performance.now();
      if (text) status.textContent = text;
    },
    onRuntimeInitialized() {
      clearInterval(watchdog);
      if (failed) return;
      status.hidden = true;
      listenToMotion();
      if (query.has("headless") || query.has("autostart")) return start();
      cover.hidden = false;
      const tapped = (event) => {
        if (event.type === "touchend") event.preventDefault();
        askForMotion();
        start();
      };
      cover.addEventListener("click", tapped, { once: true });
      cover.addEventListener("touchend", tapped, { once: true });
    },
    // The time from the start of the run (the cover's tap) to its first frame.
    onLorekitFrame() {
      if (Module.lorekitFirstFrameMs !== undefined) return;
      Module.lorekitFirstFrameMs = performance.now() - Module.lorekitStartMs;
    },
    onLorekitEnd(code) {
      if (code === 0) {
        status.hidden = false;
        status.textContent = "The end";
        return;
      }
      const said = lines.filter((line) => line.startsWith("lorekit: ")).slice(-12).join("\n");
      showMessage("The story could not be played",
        code === 2 ? "The page's address asks for something the player does not know (exit code 2)."
                   : "The player found a fault in the book's files (exit code " + code + ").",
        said, code === 2 ? "Check the options after the ? in the address, or open the page " +
        "without them." : "Whoever made the book can run `lorekit check` on the story folder " +
        "to see every fault, mend them and build it again with `make web`.");
    },
  };

  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn("lorekit: the book will not play offline: " + error.message);
    });
  }
  const player = document.createElement("script");
  player.src = "lorekit.js";
  player.onerror = () => {
    clearInterval(watchdog);
    showMessage("The player did not arrive", "The page could not fetch lorekit.js.", "",
      "Check the connection and reload the page.");
  };
  document.body.appendChild(player);
})();
