// Plays a story in the web build in headless Chromium and checks it against the native
// player and as a tablet would use it:
//   - a headless run's trace equals the native headless trace of the same story (as the web
//     build packages it), options and language;
//   - a window run, started by a tap on the cover, draws the page's pictures, in the
//     browser's language, with the memory the browser reports;
//   - the shake and tilt pages pass with synthetic DeviceMotionEvents;
//   - the more-apps panel downloads its list and pictures from a loopback HTTPS server that
//     stands in for the publisher's site (and shows the failure notice when the list fails);
//   - a story that cannot start, a data file that does not arrive and a page opened from disk
//     each end in a message;
//   - after a first visit the book plays with the server gone (the service worker);
//   - no page writes an error to the console, but where an error is what is tested.
// Prints the sizes that went over the wire, the time from the cover's tap to the first frame,
// and ends with "N passed, N failed".
//
//   node scripts/web/test-web.mjs --player build/lorekit --site build-web --story stories/sample
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import https from "node:https";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { DevTools } from "./cdp.mjs";

const options = { player: "build/lorekit", site: "build-web", story: "stories/sample", seconds: "16",
                  language: "en", timeout: "600" };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, "");
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error(`test-web: unknown or incomplete option ${process.argv[i]}`);
    process.exit(2);
  }
  options[name] = process.argv[i + 1];
}
const deadline = Date.now() + Number(options.timeout) * 1000;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "lorekit-web-test-"));
const children = [];
const results = { passed: 0, failed: 0 };

function check(name, ok, detail = "") {
  if (ok) results.passed++; else results.failed++;
  console.log(`${ok ? "PASS" : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

// Starts a program and resolves with it once `pattern` shows in its output.
function startAndWaitFor(command, args, pattern) {
  return new Promise((resolve, reject) => {
    // Its own process group, so that the helpers it starts are stopped with it.
    const child = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"], detached: true });
    children.push(child);
    let seen = "";
    const look = (data) => {
      seen += data.toString();
      const match = seen.match(pattern);
      if (match) resolve({ child, match });
    };
    child.stdout.on("data", look);
    child.stderr.on("data", look);
    child.on("exit", (code) => reject(new Error(`${command} exited (${code}) before it was ready:\n${seen}`)));
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function evaluate(devtools, session, expression) {
  const { result, exceptionDetails } = await devtools.send(
    "Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true }, session);
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}

// Gives up after `seconds` (or at the run's deadline), saying what the page showed.
async function waitFor(devtools, session, expression, what, seconds = 90) {
  const until = Math.min(deadline, Date.now() + seconds * 1000);
  while (Date.now() < until) {
    const value = await evaluate(devtools, session, expression);
    if (value) return value;
    await sleep(100);
  }
  const shown = await evaluate(devtools, session,
    "document.body ? document.body.innerText.replace(/\\s+/g, ' ').slice(0, 300) : ''").catch(() => "");
  throw new Error(`timed out waiting for ${what} (the page shows: ${shown})`);
}

// `acceptLanguage` sets the browser's preferred languages (navigator.languages) for the page;
// `browserContextId` opens it in that context (its own storage and service workers).
async function openPage(devtools, url, { acceptLanguage, browserContextId } = {}) {
  const { targetId } = await devtools.send("Target.createTarget",
    { url: "about:blank", ...(browserContextId ? { browserContextId } : {}) });
  const { sessionId } = await devtools.send("Target.attachToTarget", { targetId, flatten: true });
  if (acceptLanguage) {
    const { userAgent } = await devtools.send("Browser.getVersion");
    await devtools.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage }, sessionId);
  }
  for (const domain of ["Runtime", "Page", "Log", "Network"])
    await devtools.send(`${domain}.enable`, {}, sessionId);
  if (url !== "about:blank") await devtools.send("Page.navigate", { url }, sessionId);
  return { targetId, sessionId, url };
}

// The RGBA pixels of a PNG of 8-bit RGB or RGBA (what Chromium's screenshots are).
function decodePng(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("ascii", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error("unexpected PNG kind");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const line = Buffer.alloc(stride), previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let value = row[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = value & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k)
        pixels[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    }
    line.copy(previous);
  }
  return { width, height, pixels };
}

// The story as the web build packaged it (sounds as Ogg, fonts cut), which the native player
// plays too: its traces are the ones the browser's must equal.
const packaged = path.join(options.site, "cmake", "staged", "story");
const traceStory = fs.existsSync(path.join(packaged, "story.json")) ? packaged : options.story;

// `extra`: more options of `lorekit play`; without them the run plays the story's
// play-through timeline, if it has one.
function nativeTrace(seconds, extra = null, story = traceStory) {
  const traceFile = path.join(work, "native-trace.jsonl");
  const args = ["play", story, "--headless", "--seconds", seconds,
                "--language", options.language, "--trace", traceFile];
  const input = path.join(story, "input", "play-through.json");
  if (extra) args.push(...extra);
  else if (fs.existsSync(input)) args.push("--input", input);
  const run = spawnSync(options.player, args, { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`the native player failed (${run.status}):\n${run.stderr}`);
  return fs.readFileSync(traceFile, "utf8").split("\n").filter((line) => line !== "");
}

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (a[i] !== b[i]) return `line ${i + 1}:\n  native: ${a[i]}\n  web:    ${b[i]}`;
  }
  return "";
}

const records = (lines) => lines.map((line) => JSON.parse(line));

// Stands in for the publisher's site over HTTPS on loopback: the story's web/HOST/PATH files,
// by the request's host, open to any origin (the page's fetch asks for CORS). `fault` set to
// a path makes that path answer 503.
async function startPublisherSite() {
  const key = path.join(work, "site.key"), cert = path.join(work, "site.crt");
  const made = spawnSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
    "-out", cert, "-days", "1", "-subj", "/CN=lorekit-test"], { encoding: "utf8" });
  if (made.status !== 0) throw new Error(`openssl could not make a certificate:\n${made.stderr}`);
  const root = path.resolve(options.story, "web");
  const site = { fault: null, requests: [] };
  const server = https.createServer({ key: fs.readFileSync(key), cert: fs.readFileSync(cert) },
    (request, response) => {
      const host = (request.headers.host || "").split(":")[0];
      const urlPath = decodeURIComponent(new URL(request.url, "https://x").pathname);
      site.requests.push(`${host}${urlPath}`);
      const file = path.resolve(root, host, "." + urlPath);
      response.setHeader("Access-Control-Allow-Origin", "*");
      if (urlPath === site.fault) { response.writeHead(503); return response.end("down"); }
      if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404); return response.end("not here");
      }
      response.writeHead(200, { "Content-Type": file.endsWith(".json") ? "application/json" : "image/png" });
      response.end(fs.readFileSync(file));
    });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  site.port = server.address().port;
  site.close = () => new Promise((resolve) => server.close(resolve));
  return site;
}

// The share of the screenshot's pixels near each of the page's larger pictures' most common
// colour, biggest picture first.
function picturesShown(shot, scene) {
  const sceneText = fs.readFileSync(path.join(options.story, "scenes", `${scene}.json`), "utf8");
  const names = [...new Set([...sceneText.matchAll(/"([^"]+\.png)"/g)].map((m) => m[1]))];
  const pictures = [];
  for (const name of names) {
    let picture;
    try {
      picture = decodePng(fs.readFileSync(path.join(options.story, name)));
    } catch {
      continue;  // a kind of PNG this small reader does not know
    }
    if (picture.width * picture.height < 10000) continue;
    const counts = new Map();
    for (let i = 0; i < picture.pixels.length; i += 4) {
      if (picture.pixels[i + 3] < 250) continue;
      const colour = (picture.pixels[i] << 16) | (picture.pixels[i + 1] << 8) | picture.pixels[i + 2];
      counts.set(colour, (counts.get(colour) || 0) + 1);
    }
    if (counts.size === 0) continue;
    const dominant = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0];
    pictures.push({ name, size: picture.width * picture.height, dominant, share: 0 });
  }
  pictures.sort((a, b) => b.size - a.size);
  const total = shot.width * shot.height;
  for (const picture of pictures) {
    const [r, g, b] = [picture.dominant >> 16, (picture.dominant >> 8) & 255, picture.dominant & 255];
    let near = 0;
    for (let i = 0; i < shot.pixels.length; i += 4) {
      if (Math.abs(shot.pixels[i] - r) <= 8 && Math.abs(shot.pixels[i + 1] - g) <= 8 &&
          Math.abs(shot.pixels[i + 2] - b) <= 8) ++near;
    }
    picture.share = near / total;
  }
  return pictures;
}

async function tapCover(devtools, page) {
  const cover = await waitFor(devtools, page.sessionId,
    `(() => { const c = document.getElementById("cover");
              if (!c || c.hidden) return null;
              const r = c.getBoundingClientRect(); return { x: r.width / 2, y: r.height / 2 }; })()`,
    "the tap-to-start cover");
  for (const type of ["mousePressed", "mouseReleased"]) {
    await devtools.send("Input.dispatchMouseEvent",
                        { type, x: cover.x, y: cover.y, button: "left", clickCount: 1 },
                        page.sessionId);
  }
  return waitFor(devtools, page.sessionId, "Module.lorekitFirstFrameMs", "the first drawn frame");
}

const ended = (what) => "window.Module && Module.lorekitExit !== undefined ? " +
  `{ exitCode: Module.lorekitExit, log: Module.lorekitLog, trace: Module.lorekitTrace ${what} } : null`;

// Page's trace records of these types, parsed.
async function traceOf(devtools, page, ...types) {
  const lines = await evaluate(devtools, page.sessionId, "Module.lorekitTrace");
  return records(lines).filter((record) => types.includes(record.type));
}

// `make web` refuses a story that `lorekit check` rejects, with the findings, and builds
// nothing.
function checkRefusedStory() {
  const bad = path.join(work, "bad-story"), out = path.join(work, "bad-site");
  fs.mkdirSync(path.join(bad, "scenes"), { recursive: true });
  fs.writeFileSync(path.join(bad, "story.json"), '{"title": "t", "scenes": ["01_Intro", "02_Gone"]}');
  fs.writeFileSync(path.join(bad, "scenes", "01_Intro.json"), '{"objects": []}');
  const build = path.join(path.dirname(new URL(import.meta.url).pathname), "build");
  const run = spawnSync("bash", [build, bad, out], { encoding: "utf8",
                                                     env: { ...process.env, LOREKIT: options.player } });
  check("make web refuses a story that lorekit check rejects, printing the findings",
        run.status === 1 && run.stderr.includes("scenes/02_Gone.json: cannot be opened") &&
        run.stderr.includes("lorekit check rejects it") && !fs.existsSync(out),
        `exit ${run.status}: ${run.stderr.trim()}`);
}

async function main() {
  checkRefusedStory();
  const expected = nativeTrace(options.seconds);
  if (traceStory !== options.story) {
    const original = nativeTrace(options.seconds, null, options.story);
    const staged = firstDifference(original, expected);
    check("the story as the web build packages it (Ogg sounds, cut fonts) plays natively as the " +
          "original does", staged === "", staged);
  }
  const manifest = JSON.parse(fs.readFileSync(path.join(options.story, "story.json"), "utf8"));
  const scenes = manifest.scenes;
  const lastScene = scenes[scenes.length - 1];
  const expectedFromLast = nativeTrace("2", ["--start-scene", lastScene, "--log-level", "error"]);
  const server = await startAndWaitFor(
    "python3", ["-u", path.join(path.dirname(new URL(import.meta.url).pathname), "serve.py"),
                options.site, "0"], /port (\d+)/);
  const site = `http://127.0.0.1:${server.match[1]}`;
  const publisherHost = (manifest.settings || {}).publisherHost;
  const publisher = publisherHost && fs.existsSync(path.join(options.story, "web", publisherHost))
    ? await startPublisherSite() : null;
  const browser = await startAndWaitFor("chromium", [
    "--headless=new", "--no-sandbox", "--disable-gpu-sandbox", "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
    // The publisher's host is this machine's test server; its certificate is made up.
    ...(publisher ? [`--host-resolver-rules=MAP ${publisherHost} 127.0.0.1:${publisher.port}`,
                     "--ignore-certificate-errors"] : []),
    "--allow-file-access-from-files",
    `--user-data-dir=${path.join(work, "profile")}`, "--window-size=1024,768", "about:blank",
  ], /DevTools listening on (ws:\/\/\S+)/);
  const devtools = await DevTools.connect(browser.match[1]);

  // Console errors and uncaught exceptions, and the bytes that came over the wire, per page.
  const errors = new Map();
  const wire = new Map();
  const requests = new Map();
  const noteError = (sessionId, text) => {
    if (!errors.has(sessionId)) errors.set(sessionId, []);
    errors.get(sessionId).push(text);
  };
  devtools.onEvent((method, params, sessionId) => {
    if (method === "Runtime.exceptionThrown") noteError(sessionId, params.exceptionDetails.text +
      " " + ((params.exceptionDetails.exception || {}).description || ""));
    if (method === "Runtime.consoleAPICalled" && params.type === "error")
      noteError(sessionId, params.args.map((arg) => arg.value ?? arg.description).join(" "));
    if (method === "Log.entryAdded" && params.entry.level === "error")
      noteError(sessionId, `${params.entry.text} ${params.entry.url || ""}`);
    if (method === "Network.responseReceived")
      requests.set(params.requestId, { url: params.response.url, sessionId,
                                       fromWorker: params.response.fromServiceWorker });
    if (method === "Network.loadingFinished" && requests.has(params.requestId)) {
      const { url, sessionId: owner } = requests.get(params.requestId);
      if (!wire.has(owner)) wire.set(owner, new Map());
      wire.get(owner).set(new URL(url).pathname.split("/").pop() || "index.html",
                          params.encodedDataLength);
    }
  });
  const clean = (page) => errors.get(page.sessionId) || [];
  const pages = [];
  const open = async (url, settings = {}) => {
    const page = await openPage(devtools, url, settings);
    pages.push(page);
    return page;
  };

  // The headless run: its trace against the native one.
  const input = fs.existsSync(path.join(options.story, "input", "play-through.json"))
    ? "&input=input/play-through.json" : "";
  const headless = await open(
    `${site}/index.html?headless&trace&seconds=${options.seconds}&language=${options.language}${input}`);
  const headlessRun = await waitFor(devtools, headless.sessionId, ended(""), "the headless run to end");
  check("the headless run ends with exit code 0", headlessRun.exitCode === 0,
        `exit code ${headlessRun.exitCode}`);
  const difference = firstDifference(expected, headlessRun.trace);
  check(`the web trace equals the native trace (${expected.length} records)`, difference === "",
        difference);

  // The player's other options: a start scene, the log's level and the frame statistics.
  const fromLast = await open(`${site}/index.html?headless&trace&seconds=2` +
    `&language=${options.language}&start-scene=${lastScene}&log-level=error&stats`);
  const lastRun = await waitFor(devtools, fromLast.sessionId, ended(""),
                                "the run from the last scene to end");
  const lastDifference = firstDifference(expectedFromLast, lastRun.trace);
  check(`a run started at ${lastScene} with --log-level error traces as the native one does`,
        lastRun.exitCode === 0 && lastDifference === "",
        `exit code ${lastRun.exitCode} ${lastDifference}`);
  const statsLines = lastRun.log.filter((line) => line.startsWith("lorekit: stats: "));
  const storyLines = lastRun.log.filter((line) => !line.startsWith("lorekit: "));
  check("--stats prints the frame statistics, --log-level error holds back the story's info",
        statsLines.length === 2 && /first frame shown/.test(statsLines[0]) &&
        storyLines.length === 0, lastRun.log.join(" | "));

  // A window run: the cover waits for a tap, then the page is drawn, in the first of the
  // browser's languages that the player knows.
  const windowed = await open(`${site}/index.html?trace`, { acceptLanguage: "it-IT,fr-CA,en" });
  const coldMs = await tapCover(devtools, windowed);
  await sleep(1500);
  const coverHidden = await evaluate(devtools, windowed.sessionId,
                                     'document.getElementById("cover").hidden');
  check("a tap on the cover starts the story", coverHidden === true);
  const start = JSON.parse((await evaluate(devtools, windowed.sessionId, "Module.lorekitTrace"))[0]);
  check("the story plays in the first of the browser's languages it knows (fr-CA)",
        JSON.stringify(start.languages) === '["fr-CA"]' && start.platform === "sdl",
        `platform ${start.platform}, languages ${JSON.stringify(start.languages)}`);
  const deviceMemory = await evaluate(devtools, windowed.sessionId, "navigator.deviceMemory || 0");
  check("the device's memory is the browser's navigator.deviceMemory",
        deviceMemory > 0 && start.memoryMb === deviceMemory * 1024,
        `deviceMemory ${deviceMemory} GB, the player's ${start.memoryMb} MB`);
  const log = await evaluate(devtools, windowed.sessionId, "Module.lorekitLog");
  // The browser's sound and WebGL both came up (the player says so when they do not).
  const deviceTrouble = log.filter((line) => /No sound device|SDL audio cannot start|refused sound|No hardware renderer/.test(line));
  check("the window run has sound and a WebGL renderer", deviceTrouble.length === 0,
        deviceTrouble.join(" | "));
  const { data } = await devtools.send("Page.captureScreenshot", { format: "png" },
                                       windowed.sessionId);
  fs.writeFileSync(path.join(work, "screenshot.png"), Buffer.from(data, "base64"));
  const shot = decodePng(Buffer.from(data, "base64"));
  const shown = picturesShown(shot, scenes[0]);
  const seen = shown.filter((picture) => picture.share >= 0.002);
  const shownDetail = shown.map((p) => `${p.name} ${(100 * p.share).toFixed(2)}%`).join(", ");
  const wanted = Math.min(3, shown.length);
  check(`the canvas shows ${scenes[0]}'s pictures, at least ${wanted} of them`,
        wanted > 0 && seen.length >= wanted, shownDetail);
  const favicon = await evaluate(devtools, windowed.sessionId,
    `fetch(document.querySelector('link[rel="icon"]').href).then((r) => r.ok && r.headers.get("Content-Type"))`);
  check("the page names an icon that the site serves", favicon === "image/png", String(favicon));
  const worker = await evaluate(devtools, windowed.sessionId,
    "navigator.serviceWorker.ready.then(async (r) => ({ active: !!r.active, " +
    "kept: (await (await caches.open((await caches.keys()).find((k) => k.startsWith('lorekit-site-')))).keys()).length }))");
  const appManifest = await evaluate(devtools, windowed.sessionId,
    `fetch("manifest.webmanifest").then((r) => r.json())`);
  check("the book is installable: a manifest with the story's title and icons, and a service worker",
        appManifest.name === manifest.title && appManifest.icons.length >= 2 && worker.active &&
        worker.kept >= 8, `${JSON.stringify(appManifest.name)}, ${worker.kept} files kept`);

  // The sizes of a first visit: every file the service worker keeps, as serve.py sends it
  // (its brotli copy); the first page's own download shows that brotli is what is sent.
  const workerText = fs.readFileSync(path.join(options.site, "sw.js"), "utf8");
  const siteFiles = JSON.parse(workerText.match(/const FILES = (\[.*\]);/)[1])
    .filter((name) => name !== "./").concat(["sw.js"]);
  const brotliSize = (name) => fs.statSync(path.join(options.site, name + ".br")).size;
  const playerFiles = ["index.html", "lorekit-page.js", "lorekit.js", "lorekit.wasm"];
  const sum = (names) => names.reduce((total, name) => total + brotliSize(name), 0);
  const playerBytes = sum(playerFiles);
  const wholeBytes = sum(siteFiles);
  const firstVisit = wire.get(headless.sessionId) || new Map();
  const wasmOnWire = firstVisit.get("lorekit.wasm") || 0;
  check("the site is sent compressed (lorekit.wasm came as its brotli copy)",
        wasmOnWire >= brotliSize("lorekit.wasm") && wasmOnWire < brotliSize("lorekit.wasm") + 4096,
        `${wasmOnWire} bytes on the wire, ${brotliSize("lorekit.wasm")} bytes of brotli`);

  // The shake page and the tilt page (found by their components), with the device's motion
  // as the browser reports it.
  const sceneWith = (component) => scenes.find((scene) => fs.readFileSync(
    path.join(options.story, "scenes", `${scene}.json`), "utf8").includes(`"${component}"`));
  const shakeScene = sceneWith("LorekitTriggerOnShake");
  const tiltScene = sceneWith("GyroscopeTracking");
  const tiltOff = `Module.lorekitTrace.some((l) => l.includes('"type":"tilt"') && l.includes('"tracking":false'))`;
  // Runs the page at `scene`, sending `events` (a function of the time in ms) every 16 ms
  // until `until` holds.
  const playWithMotion = async (scene, events, until, what) => {
    const page = await open(`${site}/index.html?trace&autostart&start-scene=${scene}`);
    await waitFor(devtools, page.sessionId, "window.Module && Module.lorekitFirstFrameMs",
                  `the first frame of ${scene}`);
    await evaluate(devtools, page.sessionId, `(() => {
      const g = 9.80665, begun = performance.now(), events = ${events};
      window.lorekitMotionSender = setInterval(() => {
        for (const event of events(performance.now() - begun, g)) window.dispatchEvent(event);
      }, 16);
    })()`);
    await waitFor(devtools, page.sessionId, until, what);
    await evaluate(devtools, page.sessionId, "clearInterval(window.lorekitMotionSender)");
    return page;
  };
  const motionEvent = (x, y, z) => `new DeviceMotionEvent("devicemotion",
    { accelerationIncludingGravity: { x: ${x}, y: ${y}, z: ${z} }, interval: 16 })`;
  if (shakeScene) {
    // Bursts of shaking: 2.5 g along x, turning each 16 ms, for a quarter of each second.
    const shaken = await playWithMotion(shakeScene,
      `(ms, g) => [Math.floor(ms / 16) % 60 < 15 ? ${motionEvent("(Math.floor(ms / 16) % 2 ? 2.5 : -2.5) * g", 0, "g")}
                                                 : ${motionEvent(0, 0, "g")}]`,
      `Module.lorekitTrace.some((l) => l.includes('"type":"scene"') && !l.includes('"${shakeScene}"'))`,
      `the shake to move ${shakeScene} on`);
    const shakes = await traceOf(devtools, shaken, "shake");
    check(`${shakeScene} passes with a shake of DeviceMotionEvents`, shakes.length >= 1,
          JSON.stringify(shakes[0] || {}));
  }
  if (tiltScene) {
    // Tilted to the right and towards the person: gravity (0.8, 0.4) in the device's frame.
    const tilted = await playWithMotion(tiltScene, `(ms, g) => [${motionEvent("-0.8 * g", "-0.4 * g", "0.45 * g")}]`,
                                        tiltOff, `${tiltScene} to switch tracking off`);
    const tilts = await traceOf(devtools, tilted, "tilt");
    const on = tilts.find((t) => t.tracking), off = tilts.find((t) => !t.tracking);
    check(`${tiltScene}: tilting the device right and towards the person rolls its object right and up`,
          on && off && off.x > on.x && off.y > on.y, JSON.stringify(tilts));
    // Headless Chromium is not fullscreen, so it refuses the lock: said once, and play goes on.
    const tiltLog = await evaluate(devtools, tilted.sessionId, "Module.lorekitLog");
    const refusals = tiltLog.filter((line) => line.startsWith("The browser keeps the screen free"));
    check(`${tiltScene} asks the Screen Orientation API for a lock, and a refusal is said once`,
          refusals.length === 1, refusals.join(" | ") || "no lock was asked for");
    // A browser that gives only the orientation's angles: gamma 40 (right side down) and
    // beta -30 (top away from the person) tilt gravity the same way.
    const angled = await playWithMotion(tiltScene, `() => [new DeviceOrientationEvent("deviceorientation",
      { alpha: 0, beta: -30, gamma: 40, absolute: false })]`, tiltOff, `${tiltScene} to switch tracking off`);
    const byAngles = await traceOf(devtools, angled, "tilt");
    const from = byAngles.find((t) => t.tracking), to = byAngles.find((t) => !t.tracking);
    check(`${tiltScene}: DeviceOrientationEvent's angles alone tilt it the same way`,
          from && to && to.x > from.x && to.y > from.y, JSON.stringify(byAngles));
  }
  if (!shakeScene || !tiltScene)
    console.log("test-web: the story has no shake page or no tilt page; its checks are left out");

  // The more-apps panel against the loopback publisher site: into the options on the title
  // page and on to the panel, then its close button; then again with the list failing.
  if (publisher) {
    const tour = [
      { time: 0.3, pinch: { center: [512, 384], from: 400, to: 100, seconds: 0.4 } },
      { time: 1.5, tap: [362, 234] }, { time: 2.0, tap: [392, 404] },
      { time: 2.3, tap: [512, 494] }, { time: 2.6, tap: [712, 144] },
      { time: 4.0, tap: [512, 344] }, { time: 8.0, tap: [612, 194] },
    ];
    fs.writeFileSync(path.join(options.site, "test-more-apps.json"), JSON.stringify(tour));
    const panelStory = async (page) => (await traceOf(devtools, page, "more_apps", "more_apps_download"))
      .map((r) => r.type === "more_apps" ? `panel:${r.state}` : `${r.kind}:${r.result}`);
    const tourUrl = `${site}/index.html?trace&autostart&seconds=9&timeline=test-more-apps.json`;
    const panel = await open(tourUrl);
    await waitFor(devtools, panel.sessionId, ended(""), "the more-apps tour to end");
    const story = await panelStory(panel);
    check("the more-apps panel downloads its list and three pictures and shows them",
          JSON.stringify(story) === JSON.stringify(["panel:downloading", "list:ok", "panel:loading_pictures",
            "image:ok", "image:ok", "image:ok", "panel:shown", "panel:closed"]), story.join(" "));
    check("the downloads reached the publisher's site",
          publisher.requests.includes(`${publisherHost}/moreapps/moreApps.json`),
          publisher.requests.join(" "));
    publisher.fault = "/moreapps/moreApps.json";
    // The browser writes the 503 to the console itself: this page's console is not checked.
    const failing = await openPage(devtools, tourUrl);
    const failed = await waitFor(devtools, failing.sessionId, ended(""), "the failing tour to end");
    const failedStory = await panelStory(failing);
    check("a list that fails (HTTP 503) shows the failure notice, with the native client's text",
          JSON.stringify(failedStory) === JSON.stringify(["panel:downloading", "list:failed",
            "panel:failed", "panel:closed"]) &&
          failed.log.some((line) => line.includes(`HTTP 503 for https://${publisherHost}/moreapps/moreApps.json`)),
          `${failedStory.join(" ")} | ${failed.log.filter((l) => /More apps/.test(l)).join(" | ")}`);
  }

  // Failures end in a message that says what happened. Each runs in a browser context of its
  // own, so no service worker of an earlier visit serves it.
  const contexts = [];
  const alone = async () => {
    const { browserContextId } = await devtools.send("Target.createBrowserContext");
    contexts.push(browserContextId);
    return { browserContextId };
  };
  const broken = await openPage(devtools, `${site}/index.html?autostart&input=no-such-input.json`,
                                await alone());
  const refused = await waitFor(devtools, broken.sessionId,
    ended(", message: window.lorekitMessage"), "the broken run to end");
  check("a run that cannot start shows why: exit code 2, naming the file",
        refused.exitCode === 2 && refused.message && refused.message.title === "The story could not be played" &&
        refused.message.detail.includes("no-such-input.json"),
        `exit code ${refused.exitCode}: ${JSON.stringify(refused.message)}`);
  const noData = await openPage(devtools, "about:blank", await alone());
  await devtools.send("Fetch.enable", { patterns: [{ urlPattern: "*lorekit.data*" }] }, noData.sessionId);
  devtools.onEvent((method, params, sessionId) => {
    if (method === "Fetch.requestPaused" && sessionId === noData.sessionId)
      devtools.send("Fetch.failRequest", { requestId: params.requestId, errorReason: "ConnectionRefused" },
                    sessionId).catch(() => {});
  });
  await devtools.send("Page.navigate", { url: `${site}/index.html` }, noData.sessionId);
  const missing = await waitFor(devtools, noData.sessionId, "window.lorekitMessage", "the missing data's message");
  check("a data file that does not arrive shows a message saying so",
        /could not be loaded|did not arrive/.test(missing.title) && /reload/.test(missing.todo),
        JSON.stringify(missing));
  const fromDisk = await openPage(devtools, `file://${path.resolve(options.site, "index.html")}`,
                                  await alone());
  const diskMessage = await waitFor(devtools, fromDisk.sessionId, "window.lorekitMessage", "the from-disk message");
  check("index.html opened from disk says to serve it over http",
        /web address/.test(diskMessage.title) && /make web-serve/.test(diskMessage.todo),
        JSON.stringify(diskMessage));
  for (const browserContextId of contexts)
    await devtools.send("Target.disposeBrowserContext", { browserContextId });

  // Offline: the static server goes away, and the book still plays from what the first visit
  // kept, the same as before; then a warm start's time from the tap to the first frame.
  await new Promise((resolve) => { server.child.on("exit", resolve); server.child.kill("SIGTERM"); });
  const offline = await open(
    `${site}/index.html?headless&trace&seconds=${options.seconds}&language=${options.language}${input}`);
  const offlineRun = await waitFor(devtools, offline.sessionId, ended(""), "the offline run to end");
  const offlineDifference = firstDifference(expected, offlineRun.trace);
  check("with the server gone the book plays from the service worker's cache, as online",
        offlineRun.exitCode === 0 && offlineDifference === "", `exit code ${offlineRun.exitCode} ${offlineDifference}`);
  const warm = await open(`${site}/index.html`);
  const warmMs = await tapCover(devtools, warm);

  for (const page of pages) {
    const seenErrors = clean(page);
    check(`no console error on ${page.url.replace(site, "")}`, seenErrors.length === 0, seenErrors.join("; "));
  }
  devtools.close();
  console.log(`test-web: download (brotli): the player ${playerBytes} bytes (goal 900000), ` +
              `the whole book ${wholeBytes} bytes (goal 1200000)`);
  for (const name of siteFiles.sort((a, b) => brotliSize(b) - brotliSize(a)))
    console.log(`test-web:   ${name.padEnd(22)} ${brotliSize(name)} bytes`);
  console.log(`test-web: first frame after the cover's tap: ${Math.round(coldMs)} ms cold, ` +
              `${Math.round(warmMs)} ms warm (goal 300)`);
}

try {
  await main();
} catch (error) {
  check("the web test ran to its end", false, error.message);
} finally {
  // Chromium and the helper processes it starts write its profile until they have exited.
  await Promise.all(children.map((child) => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.on("exit", resolve);
    child.kill("SIGTERM");
  })));
  for (const child of children) {
    try {
      process.kill(-child.pid, "SIGKILL");
    } catch {
      // The group has already gone.
    }
  }
  try {
    fs.rmSync(work, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  } catch (error) {
    console.warn(`test-web: the work folder ${work} was left behind: ${error.message}`);
  }
}
console.log(`test-web: ${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed === 0 ? 0 : 1);
