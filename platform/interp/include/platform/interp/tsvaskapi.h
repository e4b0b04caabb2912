#ifndef PLATFORM_INTERP_TSVASKAPI_H
#define PLATFORM_INTERP_TSVASKAPI_H
/*
 * The interpreter API: the C functions through which the automation server
 * starts the command interpreter, runs command lines, queues input lines and
 * reads back variables, properties and lists.
 *
 * There is one interpreter per process. TS_Initialize starts it (or takes one
 * more reference when it runs already) and TS_Exit gives a reference back; the
 * interpreter stops, and its state is lost, when the last reference is given
 * back. The engine behind the functions is chosen by VARNELL_ENGINE ("vmac",
 * the default and only one); tests install their own (platform/interp/Engine.h).
 *
 * Texts are zero-terminated byte strings. Every text that comes back through a
 * caller's buffer is cut to fit it (TS_VALUE_BUFFER_SIZE bytes with the zero,
 * or the size the caller gives). The size-aware functions (...Ex) return the
 * text's full length, so that a caller whose buffer was too small can ask
 * again with a bigger one.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the buffers through which list items and values come back. */
#define TS_VALUE_BUFFER_SIZE 1024

/* List kinds of TS_GetList. */
enum TS_ListKind {
  TS_LIST_TIN = 0,
  TS_LIST_GRID = 1,
  TS_LIST_COVER = 2,
  TS_LIST_UNIQUE = 3,
  TS_LIST_TIDEVAULTDB = 6,
  TS_LIST_ITEM = 7,
  TS_LIST_STACK = 8,
  TS_LIST_LIBRARY = 9,
  TS_LIST_FILE = 11,
  TS_LIST_IMAGE = 12
};

/* One message of a command. */
typedef struct TS_Message {
  int32_t reserved;  /* not used by callers; 0 */
  const char* text;  /* zero-terminated */
} TS_Message;

/* The result record of TS_Execute: severity, message count, a reserved word and
 * the array of pointers to the message records, in this order. It belongs to
 * the API and stays valid until the next TS_Execute or the last TS_Exit. */
typedef struct TS_Result {
  int32_t severity;       /* 0, 1 or 2 */
  int32_t messageCount;
  int32_t reserved;       /* not used by callers; 0 */
  TS_Message** messages;  /* messageCount pointers */
} TS_Result;

/* 0 when the interpreter started (or runs already); any other value when it did not. */
int TS_Initialize(void);

/* Gives back one reference taken by TS_Initialize; the code is not used. */
void TS_Exit(int code);

/* Runs one command line. *result is set to the result record (a record of
 * severity 2 with a message when the interpreter is not started). Returns the
 * severity. */
int TS_Execute(char* command, TS_Result** result);

/* The answers of TS_GetList when no list was built. */
#define TS_LIST_NONE (-1)   /* what the arguments name is not there (or no interpreter) */
#define TS_LIST_FAILED (-2) /* it is there and could not be read (a damaged table); why is on the console */

/* Builds a list of the given kind from its arguments (a path followed by the
 * list's options). Returns 0 and sets *count when the list was built; any other
 * value when it was not (then *count is 0): TS_LIST_NONE when what the
 * arguments name is not there, TS_LIST_FAILED when it is there and cannot be
 * read. The items are kept until the next TS_GetList. */
int TS_GetList(int kind, char* arguments, int* count);

/* Copies item number `index` (from 1) of the last list into buffer
 * (TS_VALUE_BUFFER_SIZE bytes). Returns 0, or -1 (buffer emptied) for a number
 * outside the list. */
int TS_GetListItem(char* buffer, int index);

/* Copies the value of a variable into buffer (TS_VALUE_BUFFER_SIZE bytes).
 * Nonzero when the variable exists; 0 when it does not (buffer emptied). */
int TS_GetVmacVariable(char* name, char* buffer);

/* Copies the value of a variable into buffer (at most size bytes with the
 * zero). Returns the value's full length in bytes (without the zero): the copy
 * is whole when that is less than size. -1 when the variable does not exist
 * (buffer emptied). */
int TS_GetVmacVariableEx(const char* name, char* buffer, int size);

/* Copies item number `index` (from 1) of the last list into buffer (at most
 * size bytes with the zero). Returns the item's full length in bytes (without
 * the zero), or -1 (buffer emptied) for a number outside the list. */
int TS_GetListItemEx(char* buffer, int size, int index);

/* Copies the value of a property into buffer (at most size bytes with the zero).
 * Returns 0 when the property is known; -1 otherwise (buffer emptied). */
int TS_GetProperty(char* name, int size, char* buffer);

/* Queues an input line for the next command that reads input. Returns 0, or
 * -1 when the interpreter is not started. */
int TS_PushString(char* text);

#ifdef __cplusplus
}
#endif

#endif /* PLATFORM_INTERP_TSVASKAPI_H */
