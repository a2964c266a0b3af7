// The backend's log: one line an event, with the time and a level, on the standard error.

const write = (level) => (message) => console.error(`${new Date().toISOString()} ${level}: ${message}`);

export const log = { info: write('info'), warn: write('warn'), error: write('error') };
