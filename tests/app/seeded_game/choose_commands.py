# Chooses the seeded game's commands: plays a game with --seed 7 through the driver, picking
# chains that the board allows (and now and then a step back, a power-up, a pause, the network
# going away, a look at the store), and writes every command it sent. Run by hand only, when
# the game changes so much that the recorded chains no longer merge; the test replays the
# written commands. Usage: python3 choose_commands.py BINARY SEED OUT
import json, random, subprocess, sys, tempfile
binary, seed, out = sys.argv[1], sys.argv[2], sys.argv[3]
data = tempfile.mkdtemp(prefix='tarnvelt-choose-')
p = subprocess.Popen([binary, '--headless', '--seed', seed, '--data-dir', data],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
cmds = []
def send(c):
    cmds.append(c); p.stdin.write(c + '\n'); p.stdin.flush()
    return json.loads(p.stdout.readline())
rng = random.Random(3)
def nbrs(s):
    c, r = divmod(s, 8)
    for dc in (-1, 0, 1):
        for dr in (-1, 0, 1):
            if (dc or dr) and 0 <= c + dc < 5 and 0 <= r + dr < 8:
                yield (c + dc) * 8 + r + dr
def chains(vals):
    found = []
    def dfs(path):
        if len(path) >= 2: found.append(list(path))
        if len(path) >= 6: return
        last = path[-1]
        for n in nbrs(last):
            if n in path: continue
            v, w = vals[n], vals[last]
            if len(path) == 1 and v != w: continue
            if len(path) > 1 and v != w and v != 2 * w: continue
            path.append(n); dfs(path); path.pop()
    for s in range(40): dfs([s])
    return found
def coin():
    tr = send('tree')
    for o in tr['objects']:
        if o['visible'] and o['path'].endswith('/CoinBtn'):
            send('click ' + o['path']); send('frames 70'); return
send('pref isStartTutorial int 1')
send('prefs')
send('frames 30')
moves = 0
while len(cmds) < 300:
    st = send('state')
    panels = [x for x in st['panels'] if x != 'Canvas/GamePlayPanel']
    if panels:
        send('events')
        tr = send('tree')
        vis = [o['path'] for o in tr['objects'] if o['visible']]
        for pnl in panels:
            for name in ('GemClaimBtn', 'CloseBtn', 'CoinBtn'):
                if pnl + '/' + name in vis:
                    r = send('click ' + pnl + '/' + name)
                    if r['ok']: break
        send('frames 90')
        if len(cmds) > 280: break
        continue
    vals = [int(v) for v in st['values']]
    cs = chains(vals)
    if not cs:
        send('frames 60'); continue
    k = rng.random()
    if k < 0.05:
        send('pause'); send('frames 5'); send('resume')
    elif k < 0.08:
        send('network off'); send('frames 2'); send('network on')
    elif k < 0.11:
        send('prefs')
    if moves in (10, 22):
        send('click Canvas/GamePlayPanel/UseSmashPow'); send('frames 40'); coin(); send('state'); send('tap %d' % rng.randrange(40)); send('frames 90')
        moves += 1; continue
    if moves in (16, 28):
        send('click Canvas/GamePlayPanel/UseSwapPow'); send('frames 40'); coin(); send('tap %d' % rng.randrange(40)); send('frames 10'); send('tap %d' % rng.randrange(40)); send('frames 90')
        moves += 1; continue
    c = rng.choice(cs)
    if rng.random() < 0.15 and len(c) > 2:
        # step back over the last tile, then release
        send('down %s %s' % tuple(send('tile %d' % c[0])[k] for k in ('x', 'y')))
        send('frames 2')
        for s in c[1:]:
            t = send('tile %d' % s); send('move %s %s' % (t['x'], t['y'])); send('frames 2')
        t = send('tile %d' % c[-2]); send('move %s %s' % (t['x'], t['y'])); send('frames 2')
        send('up'); send('frames 1')
    else:
        send('drag ' + ' '.join(map(str, c)))
    send('frames %d' % rng.choice((20, 45, 90)))
    moves += 1
    if moves % 7 == 0: send('events')
send('state'); send('prefs'); send('events')
send('quit')
p.wait()
open(out, 'w').write('\n'.join(cmds) + '\n')
print(len(cmds), moves)
