// The sound probe's audio capture in headless Chromium equals the native
// headless run's within 1 LSB RMS: the same mix of volume, pan, frequency,
// loop points and a play that waits, from the same audio family.
//   node sound_test.js NATIVE_PROBE PAGE_FOLDER
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const web = require("./browser");

const [nativeProbe, pageDir] = process.argv.slice(2).map((arg) => path.resolve(arg));

// The 16-bit samples of a PCM WAVE file's data chunk.
function samplesOf(bytes, what) {
  if (bytes.toString("ascii", 0, 4) !== "RIFF" || bytes.toString("ascii", 8, 12) !== "WAVE") web.fail(what + " is no WAVE file");
  for (let at = 12; at + 8 <= bytes.length; ) {
    const kind = bytes.toString("ascii", at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (kind === "data") {
      const data = bytes.subarray(at + 8, at + 8 + size);
      return new Int16Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.length));
    }
    at += 8 + size + (size & 1);
  }
  web.fail(what + " has no data chunk");
}

function rms(samples) {
  let sum = 0;
  for (const s of samples) sum += s * s;
  return Math.sqrt(sum / samples.length);
}

(async () => {
  const native = fs.mkdtempSync(path.join(os.tmpdir(), "tovra-native-"));
  const run = web.runNative(nativeProbe, native, { TOVRA_MEDIA_AUDIO_CAPTURE: "capture.wav" });
  if (run.status !== 0) web.fail("the native probe ended with " + run.status + "\n" + run.stdout + run.stderr);
  const nativeSamples = samplesOf(fs.readFileSync(path.join(native, "capture.wav")), "the native capture");
  fs.rmSync(native, { recursive: true, force: true });

  const result = await web.withServedPage(web.pageFolder(pageDir), (browser, address) =>
    web.playToEnd(browser, address, { program: "sound_probe", headless: "1", audio_capture: "capture.wav" }),
  );
  if (result.exitStatus !== 0) web.fail("the probe in the browser ended with " + result.exitStatus + "\n" + result.console.join("\n") + "\n" + result.log.join("\n"));
  if (!result.files["capture.wav"]) web.fail("the browser wrote no capture");
  const webSamples = samplesOf(result.files["capture.wav"], "the browser's capture");
  if (webSamples.length !== nativeSamples.length) {
    web.fail("the captures differ in length: native " + nativeSamples.length + " samples, browser " + webSamples.length);
  }
  // A silent pair would agree trivially.
  const loudness = rms(nativeSamples);
  if (loudness < 1000) web.fail("the native capture is nearly silent (RMS " + loudness.toFixed(1) + ")");
  const difference = new Float64Array(nativeSamples.length);
  let largest = 0;
  for (let i = 0; i < nativeSamples.length; ++i) {
    difference[i] = webSamples[i] - nativeSamples[i];
    largest = Math.max(largest, Math.abs(difference[i]));
  }
  const error = rms(difference);
  console.log(
    nativeSamples.length / 2 + " frames, RMS " + loudness.toFixed(1) + "; difference RMS " + error.toFixed(4) + " LSB, largest " + largest
  );
  if (error > 1) web.fail("the browser's capture differs from the native one by " + error.toFixed(4) + " LSB RMS");
  console.log("PASS");
})().catch((error) => web.fail(error.stack || String(error)));
