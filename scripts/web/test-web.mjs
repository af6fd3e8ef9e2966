// Plays a story in the web build in headless Chromium and checks it against the native
// player: the trace of a headless run must equal the native headless trace of the same
// story, options and language, and a window run, started by a tap on the cover, must draw
// the page. Prints the time to the first frame and ends with "N passed, N failed".
//
//   node scripts/web/test-web.mjs --player build/lorekit --site build-web --story stories/sample
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { DevTools } from "./cdp.mjs";

const options = { player: "build/lorekit", site: "build-web", story: "stories/sample", seconds: "16",
                  language: "en", timeout: "300" };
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

async function waitFor(devtools, session, expression, what) {
  while (Date.now() < deadline) {
    const value = await evaluate(devtools, session, expression);
    if (value) return value;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// `acceptLanguage` sets the browser's preferred languages (navigator.languages) for the page.
async function openPage(devtools, url, acceptLanguage = undefined) {
  const { targetId } = await devtools.send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await devtools.send("Target.attachToTarget", { targetId, flatten: true });
  if (acceptLanguage) {
    const { userAgent } = await devtools.send("Browser.getVersion");
    await devtools.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage }, sessionId);
  }
  await devtools.send("Runtime.enable", {}, sessionId);
  await devtools.send("Page.enable", {}, sessionId);
  await devtools.send("Page.navigate", { url }, sessionId);
  return { targetId, sessionId };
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

// `extra`: more options of `lorekit play`; without them the run plays the story's
// play-through timeline, if it has one.
function nativeTrace(seconds, extra = null) {
  const traceFile = path.join(work, "native-trace.jsonl");
  const args = ["play", options.story, "--headless", "--seconds", seconds,
                "--language", options.language, "--trace", traceFile];
  const input = path.join(options.story, "input", "play-through.json");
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

async function main() {
  const expected = nativeTrace(options.seconds);
  // The story's last scene, for a run that starts there.
  const scenes = JSON.parse(fs.readFileSync(path.join(options.story, "story.json"), "utf8")).scenes;
  const lastScene = scenes[scenes.length - 1];
  const expectedFromLast = nativeTrace("2", ["--start-scene", lastScene, "--log-level", "error"]);
  const server = await startAndWaitFor(
    "python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", options.site, "0"],
    /port (\d+)/);
  const site = `http://127.0.0.1:${server.match[1]}`;
  const browser = await startAndWaitFor("chromium", [
    "--headless=new", "--no-sandbox", "--disable-gpu-sandbox", "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
    `--user-data-dir=${path.join(work, "profile")}`, "--window-size=1024,768", "about:blank",
  ], /DevTools listening on (ws:\/\/\S+)/);
  const devtools = await DevTools.connect(browser.match[1]);
  const errors = [];
  devtools.onEvent((method, params) => {
    if (method === "Runtime.exceptionThrown") errors.push(params.exceptionDetails.text);
  });

  // The headless run: its trace against the native one.
  const input = fs.existsSync(path.join(options.story, "input", "play-through.json"))
    ? "&input=input/play-through.json" : "";
  const headless = await openPage(devtools,
    `${site}/index.html?headless&trace&seconds=${options.seconds}&language=${options.language}${input}`);
  const { exitCode } = await waitFor(devtools, headless.sessionId,
    "window.Module && Module.lorekitExit !== undefined ? { exitCode: Module.lorekitExit } : null",
    "the headless run to end");
  check("the headless run ends with exit code 0", exitCode === 0, `exit code ${exitCode}`);
  const actual = await evaluate(devtools, headless.sessionId, "Module.lorekitTrace");
  const difference = firstDifference(expected, actual);
  check(`the web trace equals the native trace (${expected.length} records)`, difference === "",
        difference);
  const firstFrameMs = await evaluate(devtools, headless.sessionId, "Module.lorekitFirstFrameMs");
  await devtools.send("Target.closeTarget", { targetId: headless.targetId });

  // The player's other options: a start scene, the log's level and the frame statistics.
  const fromLast = await openPage(devtools, `${site}/index.html?headless&trace&seconds=2` +
    `&language=${options.language}&start-scene=${lastScene}&log-level=error&stats`);
  const lastRun = await waitFor(devtools, fromLast.sessionId,
    "window.Module && Module.lorekitExit !== undefined ? " +
    "{ exitCode: Module.lorekitExit, log: Module.lorekitLog, trace: Module.lorekitTrace } : null",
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
  await devtools.send("Target.closeTarget", { targetId: fromLast.targetId });

  // A run that cannot start tells the page why, with the player's exit code.
  const broken = await openPage(devtools, `${site}/index.html?headless&input=no-such-input.json`);
  const refused = await waitFor(devtools, broken.sessionId,
    "window.Module && Module.lorekitExit !== undefined ? " +
    "{ exitCode: Module.lorekitExit, log: Module.lorekitLog } : null", "the broken run to end");
  check("a missing input timeline ends the run with exit code 2, naming the file",
        refused.exitCode === 2 && refused.log.some((line) => line.includes("no-such-input.json")),
        `exit code ${refused.exitCode}: ${refused.log.join(" | ")}`);
  await devtools.send("Target.closeTarget", { targetId: broken.targetId });

  // A window run: the cover waits for a tap, then the page is drawn, in the first of the
  // browser's languages that the player knows.
  const windowed = await openPage(devtools, `${site}/index.html?trace`, "it-IT,fr-CA,en");
  const cover = await waitFor(devtools, windowed.sessionId,
    `(() => { const c = document.getElementById("cover");
              if (!c || c.hidden) return null;
              const r = c.getBoundingClientRect(); return { x: r.width / 2, y: r.height / 2 }; })()`,
    "the tap-to-start cover");
  for (const type of ["mousePressed", "mouseReleased"]) {
    await devtools.send("Input.dispatchMouseEvent",
                        { type, x: cover.x, y: cover.y, button: "left", clickCount: 1 },
                        windowed.sessionId);
  }
  await waitFor(devtools, windowed.sessionId, "Module.lorekitFirstFrameMs", "the first drawn frame");
  await sleep(1500);
  const coverHidden = await evaluate(devtools, windowed.sessionId,
                                     'document.getElementById("cover").hidden');
  check("a tap on the cover starts the story", coverHidden === true);
  const start = JSON.parse((await evaluate(devtools, windowed.sessionId, "Module.lorekitTrace"))[0]);
  check("the story plays in the first of the browser's languages it knows (fr-CA)",
        JSON.stringify(start.languages) === '["fr-CA"]' && start.platform === "sdl",
        `platform ${start.platform}, languages ${JSON.stringify(start.languages)}`);
  const log = await evaluate(devtools, windowed.sessionId, "Module.lorekitLog");
  // The browser's sound and WebGL both came up (the player says so when they do not).
  const deviceTrouble = log.filter((line) => /No sound device|SDL audio cannot start|refused sound|No hardware renderer/.test(line));
  check("the window run has sound and a WebGL renderer", deviceTrouble.length === 0,
        deviceTrouble.join(" | "));
  const { data } = await devtools.send("Page.captureScreenshot", { format: "png" },
                                       windowed.sessionId);
  fs.writeFileSync(path.join(options.site, "test-screenshot.png"), Buffer.from(data, "base64"));
  const shot = decodePng(Buffer.from(data, "base64"));
  // Drawn: most of the page is the story's own picture, neither black (the letterbox's bars
  // are) nor the cover's colour. The sample's first page also has texts, in white.
  const counts = new Map();
  const coverColour = 0x1d2433;
  let bright = 0, drawn = 0;
  for (let i = 0; i < shot.pixels.length; i += 4) {
    const [r, g, b] = shot.pixels.subarray(i, i + 3);
    const colour = (r << 16) | (g << 8) | b;
    counts.set(colour, (counts.get(colour) || 0) + 1);
    if (r + g + b > 600) ++bright;
    if (colour !== 0 && colour !== coverColour) ++drawn;
  }
  const brightShare = bright / (shot.width * shot.height);
  const drawnShare = drawn / (shot.width * shot.height);
  const detail = `${counts.size} colours, ${(100 * drawnShare).toFixed(2)}% drawn, ` +
                 `${(100 * brightShare).toFixed(2)}% bright`;
  check("the canvas is drawn (mostly neither black nor the cover)", drawnShare > 0.5, detail);
  if (path.resolve(options.story) === path.resolve("stories/sample")) {
    check("the screenshot shows the sample's texts", counts.size >= 16 && brightShare > 0.001, detail);
  }
  check("the page threw no script error", errors.length === 0, errors.join("; "));
  devtools.close();
  console.log(`test-web: time to the first frame in headless Chromium: ${Math.round(firstFrameMs)} ms`);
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
