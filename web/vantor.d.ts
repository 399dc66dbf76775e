// What the page's modules meet outside themselves, for tsc's check of them
// (tsconfig.json): the two programs' classic scripts, vantor.js and
// vantorset.js (emcc's MODULARIZE output), and the objects that pass
// between the engine's port (engine/web/port.cpp) and the page
// (engine/web/host.js). uPlot's global comes with its own declaration.

// The page's side of the engine's port, Module.host, as port.cpp calls it.
interface EngineHost {
  palmtop: boolean;
  putcell(x: number, y: number, u: number, attr: number): void;
  putcursor(x: number, y: number): void;
  between(): number;
  paced(): number;
  rest(): number | Promise<number>;
  keyread(first: number, second: number): void;
  waitkey(): Promise<void>;
  pause(): number;
  sleep(ms: number): void;
  bell(): void;
  logopen(): Promise<number>;
  logclose(): void;
  logwrite(heap: Uint8Array, at: number): number | Promise<number>;
  done(): void;
}

// The engine's module: the host given to it, and what port.cpp exports.
interface EngineModule {
  host?: EngineHost;
  _typedkey?(u: number): number;
  _tapkey?(x: number, y: number): number;
  _presskey?(first: number, second: number, how: number): number;
  onRuntimeInitialized?(): void;
}

// One run of the engine, as startengine (host.js) gives it to the page.
interface EngineRun {
  press(codes: number[]): boolean;
  type(codes: number[]): void;
  settled(): Promise<boolean>;
  stopafter(lines: number): void;
  rested(): string[] | null;
  state(): 'running' | 'waiting' | 'ended';
  hold(on: boolean): void;
  keydown(event: KeyboardEvent): void;
  tap(x: number, y: number): void;
}

// The calculator's module: its standard streams (setup/web/stdio.js).
interface CalcModule {
  calcwrite(fd: number, bytes: Uint8Array): void;
  calcread(done: (bytes: Uint8Array | null) => void): void;
}

interface CalcInstance {
  ccall(name: string, returns: string, types: string[], args: unknown[], options: { async: true }): Promise<number>;
  _fflush(fd: number): number;
}

declare function createEngine(module: EngineModule): Promise<EngineModule>;
declare function createCalc(module: CalcModule): Promise<CalcInstance>;
