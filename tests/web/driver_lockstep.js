// The same seeded game played through the native driver and the driver under node, command by
// command: every answer must be the same bytes. The moves are chosen from the answers (a chain
// of equal-or-doubling neighbours, by a seeded rule), so identical answers mean identical games.
//   node tests/web/driver_lockstep.js NATIVE_BINARY NODE_DRIVER_JS [--moves N] [--seed S]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { neighbours } = require('./board.js');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const [nativeBinary, nodeDriver] = args;
const kMoves = option('--moves', 400);
const kSeed = option('--seed', 11);
if (!nativeBinary || !nodeDriver || !(kMoves > 0)) {
  console.error('usage: node tests/web/driver_lockstep.js NATIVE_BINARY NODE_DRIVER_JS [--moves N] [--seed S]');
  process.exit(2);
}

// One driver process: send a line, get its one answer line.
function driver(command, commandArgs) {
  const child = spawn(command, commandArgs, { stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.shift()(line));
  child.on('exit', () => { while (waiting.length) waiting.shift()(null); });
  return {
    ask(line) {
      return new Promise((resolve) => {
        waiting.push(resolve);
        child.stdin.write(line + '\n');
      });
    },
    end() { child.stdin.end(); },
  };
}

// A chain picked by a little generator of our own: a random equal pair, then as many more
// equal-or-double links as it wants and the board allows.
function chooseChain(values, random) {
  const pairs = [];
  values.forEach((value, slot) => {
    for (const next of neighbours(slot)) if (values[next] === value) pairs.push([slot, next]);
  });
  if (pairs.length === 0) return null;
  const chain = pairs[random() % pairs.length].slice();
  const wanted = 2 + (random() % 4);
  while (chain.length < wanted) {
    const last = chain[chain.length - 1];
    const options = neighbours(last).filter((n) => !chain.includes(n) &&
      (values[n] === values[last] || BigInt(values[n]) === 2n * BigInt(values[last])));
    if (options.length === 0) break;
    chain.push(options[random() % options.length]);
  }
  return chain;
}

async function main() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvelt-lockstep-'));
  // The node build has no analytics client (it writes on a thread of its own): neither has this.
  const native = driver(nativeBinary, ['--headless', '--no-analytics', '--seed', String(kSeed), '--data-dir', dataDir]);
  const web = driver(process.execPath, [nodeDriver, '--seed', String(kSeed)]);
  let state = 1;
  const random = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state >>> 8;
  };
  let commands = 0;
  async function both(line) {
    const [a, b] = await Promise.all([native.ask(line), web.ask(line)]);
    ++commands;
    if (a === null || b === null || a !== b) {
      console.error(`answers differ at command ${commands} '${line}':\n  native: ${a}\n  node:   ${b}`);
      process.exit(1);
    }
    return JSON.parse(a);
  }

  // No guided tutorial: the game from the main menu's play button.
  await both('pref isStartTutorial int 1');
  await both('frames 40');
  await both('click Canvas/MainMenuPanel/PlayGame');
  await both('frames 120');
  let merges = 0, restarts = 0, panels = 0, stuck = 0;
  for (let move = 0; move < kMoves; ++move) {
    const answer = await both('state');
    // A panel in the way (a milestone, game over, the menu) is closed as a player would, the
    // topmost first.
    const panel = answer.panels.filter((p) => p !== 'Canvas/GamePlayPanel').pop();
    if (panel) {
      const over = panel === 'Canvas/LostProgressPanel';
      const button = { 'Canvas/GameOverPanel': '/OnGameRestart', 'Canvas/MainMenuPanel': '/PlayGame',
        'Canvas/LostProgressPanel': '/YesBtn' }[panel] || '/CloseBtn';
      const closed = await both('click ' + panel + button);
      if (closed.ok) ++panels;
      if (closed.ok && over) ++restarts;
      await both('frames 90');
      --move;
      if (++stuck > 20) {
        console.error(`driver lockstep: cannot get past ${panel}`);
        process.exit(1);
      }
      continue;
    }
    const chain = chooseChain(answer.values, random);
    if (!chain) {
      await both('frames 120');  // the game-over panel is on its way
      --move;
      if (++stuck > 20) {
        console.error('driver lockstep: no chain left and no game-over panel');
        process.exit(1);
      }
      continue;
    }
    stuck = 0;
    await both('drag ' + chain.join(' '));
    await both('frames ' + (30 + (random() % 60)));
    ++merges;
    if (move % 25 === 0) {
      await both('events');
      await both('prefs');
    }
    if (move % 97 === 50) {
      await both('pause');
      await both('resume');
    }
  }
  const last = await both('state');
  await both('prefs');
  await both('quit');
  native.end();
  web.end();
  fs.rmSync(dataDir, { recursive: true, force: true });
  console.log(`driver lockstep: ${commands} commands, ${merges} chains dragged, ${panels} panels closed, ${restarts} restarts, every answer identical; score ${last.score}`);
  // A game that never merged would prove little.
  if (BigInt(last.totalSumCount) === 0n) {
    console.error('driver lockstep: the game never scored');
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
