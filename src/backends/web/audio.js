// WebAudio for the game: one buffer per clip (made by web_audio_device.cpp from our own
// recipes), one source per channel with the pitch as playback rate, a gain for the volume, and
// looping. Browsers let sound start only from a user gesture: the first touch, click or key
// creates the context; a looping clip asked for before then (the music) starts at that moment.
Module.tarnveltAudio = (() => {
  let context = null;
  const buffers = new Map();
  const channels = new Map();  // channel → { wanted, source }
  const started = [];  // clip names in the order they were started, for tests and tools

  function channel(id) {
    if (!channels.has(id)) channels.set(id, { wanted: null, source: null });
    return channels.get(id);
  }

  function start(id) {
    const c = channel(id);
    const buffer = c.wanted && buffers.get(c.wanted.clip);
    if (!context || !buffer || c.source) return;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.playbackRate.value = c.wanted.pitch;
    source.loop = c.wanted.loop;
    const gain = context.createGain();
    gain.gain.value = Math.min(Math.max(c.wanted.volume, 0), 1);
    source.connect(gain).connect(context.destination);
    source.onended = () => {
      if (c.source === source) c.source = null;
    };
    c.source = source;
    source.start();
    started.push(c.wanted.clip);
  }

  function stop(id) {
    const c = channel(id);
    c.wanted = null;
    if (c.source) {
      const source = c.source;
      c.source = null;
      source.stop();
    }
  }

  // A sound whose moment has passed is not played late; a loop is.
  function resumeLoops() {
    channels.forEach((c, id) => {
      if (c.wanted && c.wanted.loop) start(id);
    });
  }

  return {
    unlock() {
      if (!context) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        context = new Context();
        resumeLoops();
      }
      if (context.state === 'suspended') context.resume();
    },
    addClip(name, samples, sampleRate) {
      const buffer = new AudioBuffer({ length: samples.length, sampleRate, numberOfChannels: 1 });
      buffer.copyToChannel(samples, 0);
      buffers.set(name, buffer);
      resumeLoops();
    },
    play(id, clip, pitch, volume, loop) {
      stop(id);
      channel(id).wanted = { clip, pitch, volume, loop };
      start(id);
    },
    stop,
    // The page going to the background is silent.
    suspend(hidden) {
      if (!context) return;
      if (hidden) context.suspend();
      else context.resume();
    },
    state: () => (context ? context.state : 'locked'),
    started,
    clips: () => [...buffers.keys()],
  };
})();
