// The PostgreSQL client (libpq), opened by the first connection to a database server.
#include <libpq-fe.h>

#include "platform/libs/libs.h"

// Defines the libpq functions the program calls, under their own names, so that code written
// against the header links to these forwarders. All share the soname bound here, and so one open
// handle, while each keeps its own pointer to the real function. Results and connections pass
// through as they are, so the rules of libpq on freeing them hold unchanged.
#define F(ret, name, params, args) HD_LIB_FUNCTION(HD_SONAME_PQ, ret, name, params, args)

// If PQconnectdb comes first, its lookup opens the library and finds the function; a first
// PQstatus then only looks up its name in the open handle, and a second PQstatus goes straight to
// the kept pointer. The lookup is per function: a client library without pipeline mode still
// serves the rest, and only a call such as PQenterPipelineMode throws Unavailable.
F(int, PQcancel, (PGcancel * c, char* e, int n), (c, e, n))
F(void, PQclear, (PGresult * r), (r))
F(char*, PQcmdStatus, (PGresult * r), (r))
F(char*, PQcmdTuples, (PGresult * r), (r))
F(PGconn*, PQconnectdb, (const char* i), (i))
F(int, PQconsumeInput, (PGconn * c), (c))
F(PGconn*, PQconnectdbParams, (const char* const* k, const char* const* v, int x), (k, v, x))
F(PGresult*, PQdescribePrepared, (PGconn * c, const char* s), (c, s))
F(int, PQenterPipelineMode, (PGconn * c), (c))
F(char*, PQerrorMessage, (const PGconn* c), (c))
F(PGresult*, PQexec, (PGconn * c, const char* q), (c, q))
F(PGresult*, PQexecParams,
  (PGconn * c, const char* q, int n, const Oid* t, const char* const* v, const int* l, const int* f, int r),
  (c, q, n, t, v, l, f, r))
F(PGresult*, PQexecPrepared,
  (PGconn * c, const char* s, int n, const char* const* v, const int* l, const int* f, int r),
  (c, s, n, v, l, f, r))
F(int, PQexitPipelineMode, (PGconn * c), (c))
F(void, PQfinish, (PGconn * c), (c))
F(char*, PQfname, (const PGresult* r, int i), (r, i))
F(void, PQfreeCancel, (PGcancel * c), (c))
F(Oid, PQftable, (const PGresult* r, int i), (r, i))
F(int, PQftablecol, (const PGresult* r, int i), (r, i))
F(Oid, PQftype, (const PGresult* r, int i), (r, i))
F(PGcancel*, PQgetCancel, (PGconn * c), (c))
F(PGresult*, PQgetResult, (PGconn * c), (c))
F(int, PQisBusy, (PGconn * c), (c))
F(int, PQgetisnull, (const PGresult* r, int t, int f), (r, t, f))
F(int, PQgetlength, (const PGresult* r, int t, int f), (r, t, f))
F(char*, PQgetvalue, (const PGresult* r, int t, int f), (r, t, f))
F(int, PQnfields, (const PGresult* r), (r))
F(int, PQntuples, (const PGresult* r), (r))
F(const char*, PQparameterStatus, (const PGconn* c, const char* n), (c, n))
F(int, PQpipelineSync, (PGconn * c), (c))
F(PGresult*, PQprepare, (PGconn * c, const char* s, const char* q, int n, const Oid* t), (c, s, q, n, t))
F(int, PQputCopyData, (PGconn * c, const char* b, int n), (c, b, n))
F(int, PQputCopyEnd, (PGconn * c, const char* e), (c, e))
F(void, PQreset, (PGconn * c), (c))
F(char*, PQresultErrorField, (const PGresult* r, int f), (r, f))
F(ExecStatusType, PQresultStatus, (const PGresult* r), (r))
F(int, PQsendPrepare, (PGconn * c, const char* s, const char* q, int n, const Oid* t), (c, s, q, n, t))
F(int, PQsendQueryParams,
  (PGconn * c, const char* q, int n, const Oid* t, const char* const* v, const int* l, const int* f, int r),
  (c, q, n, t, v, l, f, r))
F(int, PQsendQueryPrepared,
  (PGconn * c, const char* s, int n, const char* const* v, const int* l, const int* f, int r),
  (c, s, n, v, l, f, r))
F(int, PQserverVersion, (const PGconn* c), (c))
F(ConnStatusType, PQstatus, (const PGconn* c), (c))
F(PGTransactionStatusType, PQtransactionStatus, (const PGconn* c), (c))
