// What a player may ask about in a query: only fields that the player may read, so that nothing hidden can be
// spelt out by counting, sorting or matching. The master key may ask anything.

/** Asked of another class, they would let a query into fields that it cannot name itself. */
const subqueries = ['$inQuery', '$notInQuery', '$select', '$dontSelect', '$relatedTo'];
const combinations = ['$or', '$and', '$nor'];
const everyClassHas = ['objectId', 'createdAt', 'updatedAt'];

/** The fields of a class's definition that everyone may read. */
function readableFields({ fields, classLevelPermissions }) {
  const hidden = new Set(classLevelPermissions?.protectedFields?.['*'] ?? []);
  return new Set([...everyClassHas, ...Object.keys(fields).filter((name) => !hidden.has(name))]);
}

/** The first field or operator in `where` that a player may not ask about, if any. */
function forbiddenIn(where, readable, depth = 0) {
  if (typeof where !== 'object' || where === null || depth > 8) return 'where';
  for (const [key, condition] of Object.entries(where)) {
    if (combinations.includes(key)) {
      if (!Array.isArray(condition)) return key;
      const inner = condition.map((part) => forbiddenIn(part, readable, depth + 1)).find(Boolean);
      if (inner) return inner;
    } else if (!readable.has(key)) {
      return key;
    } else if (typeof condition === 'object' && condition !== null) {
      const operator = Object.keys(condition).find((name) => subqueries.includes(name));
      if (operator) return operator;
    }
  }
  return undefined;
}

/** Registers the check for each class that `definitions` give; Parse Server calls it for finds and counts. */
export function registerQueryRules(Parse, definitions) {
  for (const definition of definitions) {
    const readable = readableFields(definition);
    Parse.Cloud.beforeFind(definition.className, ({ master, query }) => {
      if (master) return;
      const { where = {}, order = '' } = query.toJSON();
      const sortedBy = order ? order.split(',').map((key) => key.replace(/^-/, '')) : [];
      const forbidden = forbiddenIn(where, readable) ?? sortedBy.find((key) => !readable.has(key));
      if (forbidden) {
        throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, `A query may not ask about ${forbidden}`);
      }
    });
  }
}
