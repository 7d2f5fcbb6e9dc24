'use strict';
// The phone page: follows the scores over the live channel, and after the PIN sends the
// board's commands. Every command carries this page's id and a sequence number; those not
// yet acknowledged are sent again, in order, after a reconnect, and the board applies each once.
// The PIN never leaves the page: a login proves it with the HMAC of the channel's challenge.
import { hmac } from './noble/hmac.js';
import { sha256 } from './noble/sha256.js';

(function () {
  const page = Array.from(crypto.getRandomValues(new Uint8Array(12)), b => b.toString(16).padStart(2, '0')).join('');
  const statusBox = document.getElementById('status');
  const loginForm = document.getElementById('login-form');
  const pinField = document.getElementById('pin');
  const notice = document.getElementById('notice');
  const teamsBox = document.getElementById('teams');
  const commandsBox = document.getElementById('commands');
  const titleBox = document.getElementById('title');
  const nameBox = document.getElementById('device-name');

  // This page's name in the board's log (评委1, 评委2, …), chosen here and kept by the browser.
  const names = Array.from({ length: 20 }, (_, i) => '评委' + (i + 1));
  for (const n of names) nameBox.appendChild(new Option(n, n));
  let deviceName = names[0];
  try {
    const kept = localStorage.getItem('device-name');
    if (names.includes(kept)) deviceName = kept;
  } catch (e) { /* no storage: the first name */ }
  nameBox.value = deviceName;
  nameBox.addEventListener('change', () => {
    deviceName = nameBox.value;
    try { localStorage.setItem('device-name', deviceName); } catch (e) { /* kept for this visit only */ }
  });

  let socket = null;
  let ready = false;      // this connection took the PIN
  let pin = null;         // the PIN that was taken, proved again after a reconnect
  let challenge = null;   // this connection's
  let outbox = [];        // to send, at most perSecond a second as the board takes them
  let sentAt = [];
  let flushTimer = null;
  const perSecond = 15;
  let loggedIn = false;
  let seq = 0;
  let pending = [];       // sent, not yet acknowledged
  let retryDelay = 250;
  let shown = [];         // the last teams shown

  // The commands, one entry each: the fields a command carries besides cmd, page and seq.
  const commands = {
    press: (slot, dir) => ({ slot: slot, dir: dir }),
    undo: () => ({}),
    'timer-start': () => ({}),
    'timer-reset': () => ({}),
    ranking: () => ({}),
  };
  // The buttons of the page's command bar after the PIN: id, text, command.
  const commandButtons = [
    { id: 'undo', text: '撤销', cmd: 'undo' },
    { id: 'timer-start', text: '开始', cmd: 'timer-start' },
    { id: 'timer-reset', text: '重置', cmd: 'timer-reset' },
    { id: 'ranking', text: '排名', cmd: 'ranking' },
  ];
  let timer = { shown: false, text: '', red: false, running: false };
  let ranked = false;
  // The parts of the state message, one view each.
  const stateViews = {
    teams: showTeams,
    timer: t => { timer = t; showTimer(); },
    ranking: on => { ranked = on; showTimer(); },
    title: t => { titleBox.textContent = t || '岚朔记分牌'; document.title = titleBox.textContent; },
  };
  // What the board answers.
  const replies = {
    state: m => { for (const key in stateViews) if (key in m) stateViews[key](m[key]); },
    ack: m => { pending = pending.filter(p => p.seq > m.seq); },
    denied: m => { pending = pending.filter(p => p.seq !== m.seq); },
    login: m => {
      if (m.ok) {
        ready = true;
        setLoggedIn(true);
        setStatus('connected');
        notice.textContent = '';
        for (const p of pending) transmit(p);
      } else {
        wrongPin('');
      }
    },
    challenge: m => {
      challenge = m.nonce;
      if (pin !== null) login();
    },
    // A short wait spaces logins while someone guesses: the same PIN is tried again after it.
    refused: m => {
      const text = '密码错误次数过多，请 ' + m.seconds + ' 秒后再试';
      if (m.seconds > 5 || pin === null) return wrongPin(text);
      notice.textContent = text;
      const mine = socket;
      setTimeout(() => { if (socket === mine && pin !== null && !ready) login(); }, m.seconds * 1000);
    },
    limited: m => {
      pending = pending.filter(p => p.seq !== m.seq);
      notice.textContent = '操作太快，有的操作没有执行';
    },
  };

  function hex(bytes) {
    return Array.from(bytes, b => b.toString(16).padStart(2, '0')).join('');
  }

  function login() {
    if (challenge === null || pin === null) return;
    const text = new TextEncoder();
    transmit({ cmd: 'login', page: page, name: deviceName,
               proof: hex(hmac(sha256, text.encode(pin), text.encode(challenge))) });
  }

  function setStatus(state) {
    statusBox.textContent = { connected: '已连接', connecting: '连接中…', wrong: '密码错误' }[state];
    statusBox.className = state;
  }

  function wrongPin(text) {
    pin = null;
    ready = false;
    pending = [];
    setLoggedIn(false);
    setStatus('wrong');
    notice.textContent = text;
  }

  function transmit(message) {
    outbox.push(message);
    flush();
  }

  function flush() {
    const now = Date.now();
    sentAt = sentAt.filter(t => now - t < 1000);
    while (outbox.length && sentAt.length < perSecond && socket && socket.readyState === WebSocket.OPEN) {
      socket.send(JSON.stringify(outbox.shift()));
      sentAt.push(now);
    }
    if (outbox.length && sentAt.length >= perSecond && !flushTimer)
      flushTimer = setTimeout(() => { flushTimer = null; flush(); }, 1000 - (now - sentAt[0]));
  }

  function send(cmd, ...args) {
    const message = Object.assign({ cmd: cmd, page: page, seq: ++seq, name: deviceName }, commands[cmd](...args));
    pending.push(message);
    if (ready) transmit(message);
  }

  // The countdown as the board shows it, and the state of the buttons that drive it.
  function showTimer() {
    const box = document.getElementById('timer');
    box.hidden = !timer.shown;
    box.textContent = timer.shown ? timer.text : '';
    box.className = timer.red ? 'red' : '';
    const start = document.getElementById('timer-start');
    if (start) start.textContent = timer.running ? '暂停' : '开始';
    const ranking = document.getElementById('ranking');
    if (ranking) ranking.className = ranked ? 'on' : '';
  }

  function setLoggedIn(on) {
    if (loggedIn === on) return;
    loggedIn = on;
    loginForm.hidden = on;
    commandsBox.textContent = '';
    if (on) {
      for (const b of commandButtons) {
        const button = document.createElement('button');
        button.id = b.id;
        button.type = 'button';
        button.textContent = b.text;
        button.addEventListener('click', () => send(b.cmd));
        commandsBox.appendChild(button);
      }
    }
    showTimer();
    showTeams(shown, true);
  }

  function showTeams(teams, rebuild) {
    const sameRows = teams.length === shown.length && teams.every((t, i) => t.slot === shown[i].slot);
    shown = teams;
    if (rebuild || !sameRows || teamsBox.children.length !== teams.length) {
      teamsBox.textContent = '';
      for (const t of teams) {
        const row = document.createElement('div');
        row.className = 'team';
        row.id = 'team-' + t.slot;
        const name = document.createElement('span');
        name.className = 'name';
        const score = document.createElement('span');
        score.className = 'score';
        row.append(name, score);
        if (loggedIn) {
          const minus = document.createElement('button');
          minus.type = 'button';
          minus.className = 'minus';
          minus.textContent = '−';
          minus.addEventListener('click', () => send('press', t.slot, '-'));
          const plus = document.createElement('button');
          plus.type = 'button';
          plus.className = 'plus';
          plus.textContent = '+';
          plus.addEventListener('click', () => send('press', t.slot, '+'));
          row.append(minus, plus);
        }
        teamsBox.appendChild(row);
      }
    }
    teams.forEach((t, i) => {
      const row = teamsBox.children[i];
      row.querySelector('.name').textContent = t.name;
      row.querySelector('.score').textContent = t.score;
    });
  }

  function connect() {
    setStatus(statusBox.className === 'wrong' ? 'wrong' : 'connecting');
    socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/live');
    const mine = socket;
    challenge = null;
    outbox = [];
    socket.onopen = () => {
      retryDelay = 250;
      if (statusBox.className !== 'wrong') setStatus('connected');
    };
    socket.onmessage = event => {
      let message;
      try { message = JSON.parse(event.data); } catch (e) { return; }
      const reply = replies[message.type];
      if (reply) reply(message);
    };
    socket.onclose = () => {
      if (socket !== mine) return;
      socket = null;
      ready = false;
      setStatus('connecting');
      setTimeout(connect, retryDelay);
      retryDelay = Math.min(retryDelay * 2, 2000);
    };
  }

  loginForm.addEventListener('submit', event => {
    event.preventDefault();
    pin = pinField.value;
    pinField.value = '';
    ready = false;
    login();
  });

  connect();
})();
