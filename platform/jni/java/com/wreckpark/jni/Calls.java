// Java objects created, methods called and static fields read by name, for the engine's Android
// interop: the native side hands over boxed arguments (Integer, Boolean, String, objects) and gets
// the result back. A method that throws raises its own exception, not a reflection wrapper.
package com.wreckpark.jni;

import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

public final class Calls {
    private Calls() {}

    public static Object create(String className, Object[] arguments) throws Throwable {
        Class<?> type = load(className);
        for (Constructor<?> constructor : type.getConstructors())
            if (accepts(constructor, arguments))
                return unwrap(() -> constructor.newInstance(arguments));
        throw new NoSuchMethodException(className + ".<init> with " + arguments.length + " argument(s)");
    }

    public static Object call(Object target, String method, Object[] arguments) throws Throwable {
        Method found = find(target.getClass(), method, arguments, false);
        return unwrap(() -> found.invoke(target, arguments));
    }

    public static Object callStatic(String className, String method, Object[] arguments) throws Throwable {
        Method found = find(load(className), method, arguments, true);
        return unwrap(() -> found.invoke(null, arguments));
    }

    public static Object getStatic(String className, String field) throws Throwable {
        return load(className).getField(field).get(null);
    }

    private static Class<?> load(String className) throws ClassNotFoundException {
        return Class.forName(className, true, Calls.class.getClassLoader());
    }

    private static Method find(Class<?> type, String name, Object[] arguments, boolean isStatic) throws NoSuchMethodException {
        for (Method method : type.getMethods())
            if (method.getName().equals(name) && Modifier.isStatic(method.getModifiers()) == isStatic && accepts(method, arguments))
                return method;
        throw new NoSuchMethodException(type.getName() + "." + name + " with " + arguments.length + " argument(s)");
    }

    private static boolean accepts(Executable executable, Object[] arguments) {
        Class<?>[] parameters = executable.getParameterTypes();
        if (parameters.length != arguments.length)
            return false;
        for (int i = 0; i < parameters.length; ++i) {
            Class<?> p = parameters[i];
            Object a = arguments[i];
            if (p == int.class) {
                if (!(a instanceof Integer))
                    return false;
            } else if (p == boolean.class) {
                if (!(a instanceof Boolean))
                    return false;
            } else if (a != null && !p.isInstance(a)) {
                return false;
            }
        }
        return true;
    }

    private interface Reflected {
        Object run() throws Exception;
    }

    private static Object unwrap(Reflected call) throws Throwable {
        try {
            return call.run();
        } catch (InvocationTargetException e) {
            throw e.getCause();
        }
    }
}
