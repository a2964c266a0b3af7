import { randomUUID } from 'node:crypto';
import { mkdir, rename, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

/** A Parse Server mail adapter that sends nothing: each mail becomes a file in `folder`. */
export function folderMailAdapter(folder) {
  return {
    async sendMail({ to, subject, text }) {
      await mkdir(folder, { recursive: true, mode: 0o700 });
      const name = join(folder, `${Date.now()}-${randomUUID()}`);
      await writeFile(`${name}.part`, `To: ${to}\nSubject: ${subject}\n\n${text}\n`, { mode: 0o600 });
      await rename(`${name}.part`, `${name}.eml`);
    },
  };
}
