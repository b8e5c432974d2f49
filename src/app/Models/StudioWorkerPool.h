#pragma once

class QThreadPool;

namespace tanu::studio {

// The studio's threads for work that may take long: jobs, searches, the
// assistant's reading of a document, letting go of a long document. Qt's
// global pool is left to Qt: its painting and image code lends parts of a
// frame to threads of that pool and waits for them, so long work queued there
// holds the window's next frame until it ends (on a machine of one or two
// cores, for as long as a job runs). As many threads as the machine has cores.
// The kit's views keep a pool of their own for the same reason
// (TanuWorkerPool), apart from this one: a suite action there may wait 45 s
// for its answer, and never holds back a job or a search here.
QThreadPool& studioWorkerPool();

} // namespace tanu::studio
