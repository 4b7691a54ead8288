// Starts tovra_game in the page: its settings from the address's query, its
// loading shown, and what it writes (captures, recordings, the log) offered
// for download once it ends. window.tovra is what a test driver reads.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const progress = document.getElementById("progress");
  const message = document.getElementById("message");
  const fullScreenButton = document.getElementById("fullscreen");
  const files = document.getElementById("files");
  // The game's working directory, where the page put its pictures and
  // card database and where it writes.
  const gameFolder = "/game";

  const tovra = { console: [], log: [], exitStatus: null, files: {}, firstFrame: null, settings: {} };
  window.tovra = tovra;

  function say(text) {
    message.textContent = text;
  }

  // What the page needs of the browser; a plain word when one is missing.
  const missing = [];
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") missing.push("WebAssembly");
  if (!canvas.getContext) missing.push("the canvas");
  if (typeof fetch !== "function") missing.push("fetch");
  if (missing.length > 0) {
    progress.hidden = true;
    say("This browser cannot play the game: it lacks " + missing.join(", ") + ".");
    tovra.unsupported = missing;
    return;
  }

  // ?script=game_play.script&seed=7 sets TOVRA_MEDIA_SCRIPT and
  // TOVRA_MEDIA_SEED. Only those names are set, and a setting that names a
  // file names one in the game's folder: a plain name, no path.
  const query = new URLSearchParams(window.location.search);
  const fileSettings = new Set(["script", "record", "audio_capture", "log"]);
  const plainName = /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/;
  for (const [key, value] of query) {
    if (!/^[a-z][a-z_]*$/.test(key) || key === "program") continue;
    if (fileSettings.has(key) && !plainName.test(value)) {
      console.warn("setting " + key + "=" + value + " ignored: not a plain file name");
      continue;
    }
    tovra.settings["TOVRA_MEDIA_" + key.toUpperCase()] = value;
  }

  // An input script the page does not carry is fetched from beside it.
  async function fetchScript(Module) {
    const name = query.get("script");
    if (!name || !plainName.test(name)) return;
    const path = gameFolder + "/" + name;
    if (Module.FS.analyzePath(path).exists) return;
    const response = await fetch(name);
    if (!response.ok) throw new Error("the input script " + name + " could not be fetched: " + response.status);
    Module.FS.writeFile(path, new Uint8Array(await response.arrayBuffer()));
  }

  function listWrittenFiles(Module) {
    const written = [];
    for (const name of Module.FS.readdir(gameFolder)) {
      if (name === "." || name === "..") continue;
      const path = gameFolder + "/" + name;
      if (!Module.FS.isFile(Module.FS.stat(path).mode) || name.endsWith(".xml")) continue;
      if (name === query.get("script")) continue;
      written.push(name);
    }
    return written;
  }

  function offerDownloads(Module) {
    for (const name of listWrittenFiles(Module)) {
      const bytes = Module.FS.readFile(gameFolder + "/" + name);
      tovra.files[name] = bytes;
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes]));
      link.download = name;
      link.textContent = name;
      files.appendChild(link);
    }
  }

  function ended(Module, status) {
    if (tovra.exitStatus !== null) return;
    try {
      offerDownloads(Module);
    } catch (error) {
      console.error(error);
    }
    tovra.exitStatus = status;
    fullScreenButton.hidden = true;
    say(status === 0 ? "The game has ended." : "The game ended with status " + status + ".");
  }

  const Module = {
    canvas: canvas,
    arguments: [],
    print(text) {
      tovra.console.push(text);
      console.log(text);
    },
    printErr(text) {
      tovra.log.push(text);
      console.warn(text);
    },
    setStatus(text) {
      // "Downloading data... (loaded/total)" while the .data comes.
      const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (counts) {
        progress.max = Number(counts[2]);
        progress.value = Number(counts[1]);
      }
      if (text) say(text.replace(/\s*\(.*\)$/, "…"));
    },
    preRun: [
      function () {
        for (const [name, value] of Object.entries(tovra.settings)) Module.ENV[name] = value;
        Module.FS.mkdirTree(gameFolder);
        Module.FS.chdir(gameFolder);
        Module.addRunDependency("input script");
        fetchScript(Module).then(
          () => Module.removeRunDependency("input script"),
          (error) => {
            say(error.message);
            Module.printErr(error.message);
            tovra.exitStatus = -1;
          }
        );
      },
    ],
    onRuntimeInitialized() {
      progress.hidden = true;
      fullScreenButton.hidden = false;
      say("");
      canvas.focus();
      requestAnimationFrame(() => {
        tovra.firstFrame = performance.now();
      });
    },
    onExit(status) {
      ended(Module, status);
    },
    onAbort(what) {
      tovra.abort = String(what);
      ended(Module, -1);
    },
  };
  window.Module = Module;

  fullScreenButton.addEventListener("click", () => {
    if (canvas.requestFullscreen) canvas.requestFullscreen();
    canvas.focus();
  });
  // A hidden tab is a window that lost the focus.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) canvas.blur();
  });

  // The game, or another program built beside it (?program=NAME).
  const programName = /^[a-z][a-z_]*$/.test(query.get("program") || "") ? query.get("program") : "tovra_game";
  const program = document.createElement("script");
  program.src = programName + ".js";
  program.onerror = () => say("The game's program could not be loaded.");
  document.body.appendChild(program);
})();
